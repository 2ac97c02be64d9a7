// Where the service keeps records, users and sessions: one interface, a SQLite file
// (SqliteStore) or a PostgreSQL database (PostgresStore). Every call may come from any thread;
// implementations keep a pool of connections. Values only ever reach SQL as bound parameters;
// the only names in SQL text are class and field names from the server's settings, which
// Schema::validIdentifier has checked.
//
// Every save also appends a row to a change log in the same transaction; its id is the saved
// record's new `seq`. The log is how each server process keeps its in-memory rank indexes in
// step with the database, also when several processes write to one database.
#pragma once

#include "backend/OrderStatisticSet.h"
#include "backend/Schema.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

/// A failure of the database itself (unreachable, full, corrupt); the message is for the log.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Thrown instead of waiting (for a connection, a lock or the disk) by a call made while a
/// StoreNoWait lives on the thread: the caller asks again where waiting is allowed.
class StoreWouldWait : public StoreError {
public:
    StoreWouldWait() : StoreError("the store would have to wait") {}
};

/// While one lives, the store calls this thread makes must not wait: an event loop's reads
/// (see Store::readsWithoutWaiting). Nests.
class StoreNoWait {
public:
    StoreNoWait() { ++depth(); }
    ~StoreNoWait() { --depth(); }
    StoreNoWait(const StoreNoWait&) = delete;
    StoreNoWait& operator=(const StoreNoWait&) = delete;
    static bool active() { return depth() > 0; }

private:
    static int& depth() {
        thread_local int d = 0;
        return d;
    }
};

struct StoredRecord {
    std::string objectId;
    int64_t seq = 0;
    eng::net::Fields fields;
};

enum class WriteOutcome { Stored, NotFound, Refused };

/// A find answered by SQL. A null field in `equalTo` means the object id.
struct SqlFind {
    std::vector<std::pair<const FieldSpec*, eng::net::Value>> equalTo;
    const FieldSpec* orderBy = nullptr;
    bool descending = false;
    int64_t limit = 100;
    int64_t skip = 0;
};

/// One entry of the change log.
struct RankChange {
    enum class Kind { Save = 0, Reload = 1 };
    int64_t changeId = 0;
    Kind kind = Kind::Save;
    std::string className;
    /// The record's seq before this save; none when the save created it.
    std::optional<int64_t> oldSeq;
    /// Ranked fields only: their values before and after the save (absent: no value).
    std::map<std::string, double> oldValues, newValues;
};

struct ChangeBatch {
    std::vector<RankChange> changes;
    /// Entries up to this id may have been pruned; a reader that has not applied them must
    /// reload.
    int64_t prunedThrough = 0;
};

/// Every ranked field's keys, sorted, as of change `lastChangeId`.
struct RankSnapshot {
    int64_t lastChangeId = 0;
    std::map<std::string, std::map<std::string, std::vector<RankKey>>> keys; // class → field
};

struct UserRow {
    std::string userId;
    std::string userName;
    std::string passwordHash;
};

struct LoginThrottleState {
    int failures = 0;
    int64_t lockedUntilMs = 0;
    int64_t lastFailureMs = 0;
};

/// One row of a bulk load: the fields must already be normalised.
struct BulkRow {
    std::string objectId;
    std::string writeKeyHash;
    eng::net::Fields fields;
};

class Store {
public:
    virtual ~Store() = default;

    /// Creates what the schema needs (tables, missing columns, indexes); safe to repeat.
    virtual void prepare(const Schema& schema) = 0;
    /// Throws StoreError when the database does not answer.
    virtual void ping() = 0;
    /// True when other processes may write to the same database (their saves then reach this
    /// process only through the change log).
    virtual bool sharedWriters() const = 0;
    /// True when find(), recordsBySeq() and recordsByRankKeys() can be called under StoreNoWait
    /// and, but for a rare StoreWouldWait, answer from memory the operating system already
    /// holds, in microseconds: a SQLite file wholly in the page cache, as lately checked. Such
    /// reads may then run on an event loop instead of being handed to another thread, which costs a
    /// thread's wake-up.
    virtual bool readsWithoutWaiting() { return false; }
    /// Checks again, when due, what readsWithoutWaiting() answers; a check may take
    /// milliseconds, so it belongs to housekeeping (the server's tick, every second), never to
    /// a read or a save someone waits for. Without it, what the last check found expires.
    virtual void checkReadsWithoutWaiting() {}

    /// Creates a record; returns its seq. `writeKeyHash` is raw bytes.
    virtual int64_t insertRecord(const ClassSpec& cls, const std::string& objectId,
                                 const eng::net::Fields& fields, const std::string& writeKeyHash,
                                 int64_t nowMs) = 0;
    /// Overwrites a record when `authorize(stored write key hash)` agrees, in one transaction.
    virtual WriteOutcome updateRecord(const ClassSpec& cls, const std::string& objectId,
                                      const eng::net::Fields& fields,
                                      const std::function<bool(const std::string&)>& authorize,
                                      int64_t nowMs, int64_t* newSeq) = 0;
    virtual std::vector<StoredRecord> find(const ClassSpec& cls, const SqlFind& query) = 0;
    /// The records with these seqs, in any order; seqs that no longer exist are left out.
    virtual std::vector<StoredRecord> recordsBySeq(const ClassSpec& cls,
                                                   const std::vector<int64_t>& seqs) = 0;
    /// The records with these keys in the rank index of `field` (its value and the seq of the
    /// save), in any order; keys no record has any more are left out. Neighbours in the rank
    /// order are neighbours in such an index, so a store can find a window's records in fewer
    /// page reads than by seq; by seq alone is right too (a seq names one saved version).
    virtual std::vector<StoredRecord> recordsByRankKeys(const ClassSpec& cls,
                                                        const FieldSpec& field,
                                                        const std::vector<RankKey>& keys) {
        (void)field;
        return recordsBySeq(cls, seqsOf(keys));
    }
    virtual int64_t countGreater(const ClassSpec& cls, const FieldSpec& field,
                                 const eng::net::Value& value) = 0;

    virtual RankSnapshot loadRanks(const Schema& schema) = 0;
    /// Change log entries after `afterId`, oldest first, at most `max`.
    virtual ChangeBatch changesSince(int64_t afterId, size_t max) = 0;
    /// Drops change log entries written before `olderThanMs`.
    virtual void pruneChanges(int64_t olderThanMs) = 0;
    /// Loads many records in one transaction with one prepared statement; `row(i, out)` fills
    /// row i. The change log gets one Reload entry, so running servers reload their ranks.
    virtual void bulkInsert(const ClassSpec& cls, size_t count,
                            const std::function<void(size_t, BulkRow&)>& row, int64_t nowMs) = 0;

    /// None when the name key is taken.
    virtual std::optional<UserRow> createUser(const std::string& userId,
                                              const std::string& userName,
                                              const std::string& nameKey,
                                              const std::string& passwordHash, int64_t nowMs) = 0;
    virtual std::optional<UserRow> userByNameKey(const std::string& nameKey) = 0;
    virtual void createSession(const std::string& tokenHash, const std::string& userId,
                               int64_t nowMs, int64_t expiresMs) = 0;
    /// The user of an unexpired session.
    virtual std::optional<UserRow> sessionUser(const std::string& tokenHash, int64_t nowMs) = 0;
    /// False when there was no such session.
    virtual bool deleteSession(const std::string& tokenHash) = 0;
    /// Reads a name's log-in failure state and, unless `change` gives none, replaces it with
    /// what `change` gives, in one step: calls for the same name, from any thread or process,
    /// never interleave. Returns the state as read (all zero for an unknown name).
    virtual LoginThrottleState changeLoginThrottle(
        const std::string& nameKey,
        const std::function<std::optional<LoginThrottleState>(const LoginThrottleState&)>&
            change) = 0;
    virtual void clearLoginThrottle(const std::string& nameKey) = 0;
    /// Drops sessions that expired before `nowMs` and log-in failure counts last touched
    /// before `throttleBeforeMs`.
    virtual void pruneExpired(int64_t nowMs, int64_t throttleBeforeMs) = 0;
};

} // namespace backend
