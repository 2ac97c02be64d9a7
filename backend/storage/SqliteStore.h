// The default store: one SQLite file in WAL mode, for a single server process (or the game's
// embedded service). Readers share a pool of connections; writes are serialised.
#pragma once

#include "backend/storage/ConnectionPool.h"
#include "backend/storage/SqliteConnection.h"
#include "backend/storage/Store.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace backend {

struct SqliteSettings {
    std::string path;
    /// synchronous=FULL (an acknowledged write survives a power cut) or NORMAL (it survives a
    /// crash of the process only; faster commits).
    bool fullSync = true;
    /// Connections kept open for concurrent readers.
    size_t connections = 8;
};

class SqliteStore : public Store {
public:
    /// Opens the file (creating it); throws StoreError when it cannot.
    explicit SqliteStore(SqliteSettings settings);
    ~SqliteStore() override;

    void prepare(const Schema& schema) override;
    void ping() override;
    bool sharedWriters() const override { return false; }
    bool readsWithoutWaiting() override;
    void checkReadsWithoutWaiting() override { checkResidenceWhenDue(); }

    int64_t insertRecord(const ClassSpec& cls, const std::string& objectId,
                         const eng::net::Fields& fields, const std::string& writeKeyHash,
                         int64_t nowMs) override;
    WriteOutcome updateRecord(const ClassSpec& cls, const std::string& objectId,
                              const eng::net::Fields& fields,
                              const std::function<bool(const std::string&)>& authorize,
                              int64_t nowMs, int64_t* newSeq) override;
    std::vector<StoredRecord> find(const ClassSpec& cls, const SqlFind& query) override;
    std::vector<StoredRecord> recordsBySeq(const ClassSpec& cls,
                                           const std::vector<int64_t>& seqs) override;
    std::vector<StoredRecord> recordsByRankKeys(const ClassSpec& cls, const FieldSpec& field,
                                                const std::vector<RankKey>& keys) override;
    int64_t countGreater(const ClassSpec& cls, const FieldSpec& field,
                         const eng::net::Value& value) override;

    RankSnapshot loadRanks(const Schema& schema) override;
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
    /// A connection; under StoreNoWait only an idle one, which answers a locked database at
    /// once instead of waiting for it (else StoreWouldWait).
    ConnectionPool<SqliteConnection>::Lease acquire();
    /// Checks again, at most once a second, whether the files are wholly in the page cache.
    void checkResidenceWhenDue();
    int64_t appendChange(SqliteConnection& c, RankChange::Kind kind, const ClassSpec& cls,
                         std::optional<int64_t> oldSeq, const std::string& oldValues,
                         const std::string& newValues, int64_t nowMs);

    SqliteSettings settings_;
    std::unique_ptr<ConnectionPool<SqliteConnection>> pool_;
    // Steady clock, in ns: until when the last check of the files allows reads that do not
    // wait (0: it found pages on disk only), and when it began.
    std::atomic<int64_t> residentUntil_{0};
    std::atomic<int64_t> checkedAt_{0};
    // One writer at a time inside this process, so writers queue here instead of spinning on
    // SQLite's busy handler.
    std::mutex writeMutex_;
};

} // namespace backend
