// The record service over a store that fails on demand: what an answer says once a write has
// been stored.
#include "ServiceTestSupport.h"
#include "support/ForwardingStore.h"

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
class ChangeLogFailingStore : public ForwardingStore {
public:
    ChangeLogFailingStore(std::unique_ptr<Store> inner, std::atomic<bool>& failing)
        : ForwardingStore(std::move(inner)), failing_(failing) {}

    ChangeBatch changesSince(int64_t after, size_t max) override {
        if (failing_) throw StoreError("the change log cannot be read (test)");
        return ForwardingStore::changesSince(after, max);
    }
    void pruneChanges(int64_t olderThan) override {
        if (failing_) throw StoreError("the change log cannot be pruned (test)");
        ForwardingStore::pruneChanges(olderThan);
    }

private:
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
