// The store for a deployed service: a PostgreSQL database that any number of server processes
// share. Writes take one transaction-scoped advisory lock, so change log ids commit in order
// and every process can follow the log without gaps.
#pragma once

#include "backend/storage/ConnectionPool.h"
#include "backend/storage/PgConnection.h"
#include "backend/storage/Store.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace backend {

struct PostgresSettings {
    /// libpq connection string (URI or key=value form).
    std::string conninfo;
    size_t connections = 8;
};

class PostgresStore : public Store {
public:
    /// Connects once to check the settings; throws StoreError when it cannot.
    explicit PostgresStore(PostgresSettings settings);
    ~PostgresStore() override;

    void prepare(const Schema& schema) override;
    void ping() override;
    // True because other server processes may write to the same database. The log can hold changes
    // this process never made, so ranks kept in memory have to follow it through changesSince.
    bool sharedWriters() const override { return true; }

    int64_t insertRecord(const ClassSpec& cls, const std::string& objectId,
                         const eng::net::Fields& fields, const std::string& writeKeyHash,
                         int64_t nowMs) override;
    // The check is a callback, so the caller decides how the stored string is judged and the store
    // only supplies it.
    WriteOutcome updateRecord(const ClassSpec& cls, const std::string& objectId,
                              const eng::net::Fields& fields,
                              const std::function<bool(const std::string&)>& authorize,
                              int64_t nowMs, int64_t* newSeq) override;
    std::vector<StoredRecord> find(const ClassSpec& cls, const SqlFind& query) override;
    std::vector<StoredRecord> recordsBySeq(const ClassSpec& cls,
                                           const std::vector<int64_t>& seqs) override;
    int64_t countGreater(const ClassSpec& cls, const FieldSpec& field,
                         const eng::net::Value& value) override;

    // The snapshot's lastChangeId is the place to follow the log from: passed as afterId, it asks
    // changesSince for what came after the loaded ranks.
    RankSnapshot loadRanks(const Schema& schema) override;
    // An afterId below the batch's prunedThrough means that entries the caller has not seen may be
    // gone, so the ranks need loading again.
    ChangeBatch changesSince(int64_t afterId, size_t max) override;
    void pruneChanges(int64_t olderThanMs) override;
    void bulkInsert(const ClassSpec& cls, size_t count,
                    const std::function<void(size_t, BulkRow&)>& row, int64_t nowMs) override;

    std::optional<UserRow> createUser(const std::string& userId, const std::string& userName,
                                      const std::string& nameKey, const std::string& passwordHash,
                                      int64_t nowMs) override;
    std::optional<UserRow> userByNameKey(const std::string& nameKey) override;
    void createSession(const std::string& tokenHash, const std::string& userId, int64_t nowMs,
                       int64_t expiresMs) override;
    std::optional<UserRow> sessionUser(const std::string& tokenHash, int64_t nowMs) override;
    bool deleteSession(const std::string& tokenHash) override;
    LoginThrottleState changeLoginThrottle(
        const std::string& nameKey,
        const std::function<std::optional<LoginThrottleState>(const LoginThrottleState&)>& change)
        override;
    void clearLoginThrottle(const std::string& nameKey) override;
    void pruneExpired(int64_t nowMs, int64_t throttleBeforeMs) override;

private:
    // Goes straight to the pool and does not consult StoreNoWait here, unlike
    // SqliteStore::acquire. Keep the lease alive for as long as a statement or transaction uses
    // its connection.
    ConnectionPool<PgConnection>::Lease acquire() { return pool_->acquire(); }
    // Works on the caller's connection instead of leasing another, so the log row can join the
    // transaction already open there. An empty oldSeq means there is no earlier version.
    int64_t appendChange(PgConnection& c, int kind, const ClassSpec& cls,
                         std::optional<int64_t> oldSeq, const std::string& oldValues,
                         const std::string& newValues, int64_t nowMs);

    PostgresSettings settings_;
    // Declared after settings_, so it is destroyed first and the settings outlive the pool.
    std::unique_ptr<ConnectionPool<PgConnection>> pool_;
};

} // namespace backend
