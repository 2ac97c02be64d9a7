// A store that hands every call to another one: the base of test stores that change one or two
// calls (fail on demand, claim other writers) and keep the rest real. Header-only, so that the
// service's tests, which link nothing of the game, can use it.
#pragma once

#include "backend/storage/Store.h"

#include <memory>
#include <utility>

namespace backend::test {

// Owns the inner store and passes each call on with its arguments and result unchanged; it adds no
// locking or checks of its own. A subclass overrides just the calls it wants to alter. Such an
// override is seen by callers of the wrapper alone: when the inner store calls its own methods,
// the call does not come back through this object.
class ForwardingStore : public Store {
public:
    // Takes ownership. `inner` must not be null, as the methods below use it without a check.
    explicit ForwardingStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}

    void prepare(const Schema& s) override { inner_->prepare(s); }
    void ping() override { inner_->ping(); }
    bool sharedWriters() const override { return inner_->sharedWriters(); }
    bool readsWithoutWaiting() override { return inner_->readsWithoutWaiting(); }
    // Runs on the inner store, so a subclass that overrides readsWithoutWaiting does not change
    // what this check sees.
    void checkReadsWithoutWaiting() override { inner_->checkReadsWithoutWaiting(); }
    int64_t insertRecord(const ClassSpec& c, const std::string& id, const eng::net::Fields& f,
                         const std::string& key, int64_t now) override {
        return inner_->insertRecord(c, id, f, key, now);
    }
    // `authorize` is handed over as it is: whether and when it runs is up to the inner store.
    // `seq` stays the same pointer, so a write through it lands in the caller's variable.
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
    std::vector<StoredRecord> recordsByRankKeys(const ClassSpec& c, const FieldSpec& f,
                                                const std::vector<RankKey>& keys) override {
        return inner_->recordsByRankKeys(c, f, keys);
    }
    int64_t countGreater(const ClassSpec& c, const FieldSpec& f,
                         const eng::net::Value& v) override {
        return inner_->countGreater(c, f, v);
    }
    RankSnapshot loadRanks(const Schema& s) override { return inner_->loadRanks(s); }
    ChangeBatch changesSince(int64_t after, size_t max) override {
        return inner_->changesSince(after, max);
    }
    void pruneChanges(int64_t olderThan) override { inner_->pruneChanges(olderThan); }
    // `row` is called by the inner store, not here; a subclass that wants to fail partway through
    // has to wrap the callback.
    void bulkInsert(const ClassSpec& c, size_t n, const std::function<void(size_t, BulkRow&)>& row,
                    int64_t now) override {
        inner_->bulkInsert(c, n, row, now);
    }
    // The four strings share one type, so a swapped pair would still compile; keep the order of
    // the signature.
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
    // The time comes from the caller and the wrapper reads no clock, so a test can choose `now`
    // freely.
    std::optional<UserRow> sessionUser(const std::string& token, int64_t now) override {
        return inner_->sessionUser(token, now);
    }
    bool deleteSession(const std::string& token) override { return inner_->deleteSession(token); }
    // A subclass can wrap `change` to watch or alter the state that goes in and the optional that
    // comes out.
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
};

} // namespace backend::test
