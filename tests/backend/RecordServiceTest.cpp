// The record service over a store that fails on demand: what an answer says once a write has
// been stored.
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace backend::test {
namespace {

using eng::net::CountQuery;
using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Value;

/// A real store whose change log can be made to fail: reading it (the rank indexes' catch-up)
/// and pruning it. Records, users and sessions keep working.
class ChangeLogFailingStore : public Store {
public:
    ChangeLogFailingStore(std::unique_ptr<Store> inner, std::atomic<bool>& failing)
        : inner_(std::move(inner)), failing_(failing) {}

    void prepare(const Schema& s) override { inner_->prepare(s); }
    void ping() override { inner_->ping(); }
    bool sharedWriters() const override { return inner_->sharedWriters(); }
    int64_t insertRecord(const ClassSpec& c, const std::string& id, const eng::net::Fields& f,
                         const std::string& key, int64_t now) override {
        return inner_->insertRecord(c, id, f, key, now);
    }
    WriteOutcome updateRecord(const ClassSpec& c, const std::string& id, const eng::net::Fields& f,
                              const std::function<bool(const std::string&)>& authorize, int64_t now,
                              int64_t* seq) override {
        return inner_->updateRecord(c, id, f, authorize, now, seq);
    }
    std::vector<StoredRecord> find(const ClassSpec& c, const SqlFind& q) override {
        return inner_->find(c, q);
    }
    std::vector<StoredRecord> recordsBySeq(const ClassSpec& c,
                                           const std::vector<int64_t>& seqs) override {
        return inner_->recordsBySeq(c, seqs);
    }
    int64_t countGreater(const ClassSpec& c, const FieldSpec& f, const Value& v) override {
        return inner_->countGreater(c, f, v);
    }
    RankSnapshot loadRanks(const Schema& s) override { return inner_->loadRanks(s); }
    ChangeBatch changesSince(int64_t after, size_t max) override {
        if (failing_) throw StoreError("the change log cannot be read (test)");
        return inner_->changesSince(after, max);
    }
    void pruneChanges(int64_t olderThan) override {
        if (failing_) throw StoreError("the change log cannot be pruned (test)");
        inner_->pruneChanges(olderThan);
    }
    void bulkInsert(const ClassSpec& c, size_t n, const std::function<void(size_t, BulkRow&)>& row,
                    int64_t now) override {
        inner_->bulkInsert(c, n, row, now);
    }
    std::optional<UserRow> createUser(const std::string& id, const std::string& name,
                                      const std::string& key, const std::string& hash,
                                      int64_t now) override {
        return inner_->createUser(id, name, key, hash, now);
    }
    std::optional<UserRow> userByNameKey(const std::string& key) override {
        return inner_->userByNameKey(key);
    }
    void createSession(const std::string& token, const std::string& user, int64_t now,
                       int64_t expires) override {
        inner_->createSession(token, user, now, expires);
    }
    std::optional<UserRow> sessionUser(const std::string& token, int64_t now) override {
        return inner_->sessionUser(token, now);
    }
    bool deleteSession(const std::string& token) override { return inner_->deleteSession(token); }
    LoginThrottleState changeLoginThrottle(
        const std::string& key,
        const std::function<std::optional<LoginThrottleState>(const LoginThrottleState&)>& change)
        override {
        return inner_->changeLoginThrottle(key, change);
    }
    void clearLoginThrottle(const std::string& key) override { inner_->clearLoginThrottle(key); }
    void pruneExpired(int64_t now, int64_t before) override { inner_->pruneExpired(now, before); }

private:
    std::unique_ptr<Store> inner_;
    std::atomic<bool>& failing_;
};

TEST(RecordService, AStoredSaveIsAnsweredAsStoredWhenTheRankCatchUpFails) {
    TestDatabase db(StoreKind::Sqlite);
    std::atomic<bool> failing{false};
    std::mutex logMutex;
    std::vector<std::string> errors;
    ServiceSettings settings = testServiceSettings();
    settings.log = [&](eng::LogLevel level, std::string_view text) {
        std::lock_guard lock(logMutex);
        if (level == eng::LogLevel::Error) errors.emplace_back(text);
    };
    Service service(std::make_unique<ChangeLogFailingStore>(db.open(), failing), settings);
    auto first = service.records().save(hiScore("kim", 100));
    ASSERT_TRUE(first.ok());

    failing = true;
    // An error here would make the ranking board send the run again as a new record: the
    // player would then stand on the board twice.
    auto created = service.records().save(hiScore("lee", 300));
    ASSERT_TRUE(created.ok()) << created.error().message;
    ASSERT_TRUE(created.value().objectId && created.value().writeKey);
    Record better = hiScore("kim", 500);
    better.objectId = first.value().objectId;
    better.writeKey = first.value().writeKey;
    auto overwritten = service.records().save(better);
    ASSERT_TRUE(overwritten.ok()) << overwritten.error().message;
    EXPECT_FALSE(errors.empty()) << "the failed catch-up is logged";

    // Once the log can be read again, the indexes catch up with both saves.
    failing = false;
    service.maintain();
    auto n = service.records().count(CountQuery{"HiScore", "score", Value(200.0)});
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n.value(), 2);
    auto top = service.records().find(FindQuery("HiScore").orderByDescending("score"));
    ASSERT_TRUE(top.ok());
    ASSERT_EQ(top.value().size(), 2u);
    EXPECT_EQ(top.value()[0].text("name"), "kim");
    EXPECT_EQ(top.value()[1].text("name"), "lee");
}

} // namespace
} // namespace backend::test
