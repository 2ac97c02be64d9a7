/*
 * Keeps records, a change log, users, sessions and login throttles in one SQLite file. A method
 * leases a connection from the pool and runs cached statements on it; writers first take
 * writeMutex_, so they queue in the process instead of colliding on the file lock. Saving a record
 * first appends a row to the change log, and that row's id becomes the record's seq, both in one
 * transaction. Readers of the ranks load a snapshot and then follow the log from its last id,
 * while pruning records how far the log has been cut. prepare has to run before the other calls
 * that use tables.
 */
#include "backend/storage/SqliteStore.h"

#include "backend/storage/SqliteConnection.h"
#include "backend/storage/StoreSupport.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <set>

namespace backend {

using eng::net::Fields;
using eng::net::Value;
using storage::column;
using storage::table;

namespace {

// AUTOINCREMENT keeps a change_id from being reused after its row is pruned, which matters because
// the ids double as record seqs; it also provides the sqlite_sequence row that bulkInsert moves.
// IF NOT EXISTS lets this run at each start, but it does not alter a table that already exists.
// The cascade from users to sessions depends on foreign_keys=ON, which SqliteConnection sets for
// each connection.
const char* kSystemTables = R"sql(
CREATE TABLE IF NOT EXISTS partyline_changes (
  change_id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind INTEGER NOT NULL,
  class_name TEXT NOT NULL,
  old_seq INTEGER,
  old_values TEXT,
  new_values TEXT,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS partyline_meta (
  key TEXT PRIMARY KEY NOT NULL,
  value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS partyline_users (
  user_id TEXT PRIMARY KEY NOT NULL,
  user_name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS partyline_sessions (
  token_hash BLOB PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES partyline_users(user_id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS partyline_sessions_user ON partyline_sessions(user_id);
CREATE INDEX IF NOT EXISTS partyline_sessions_expiry ON partyline_sessions(expires_at);
CREATE TABLE IF NOT EXISTS partyline_login_throttle (
  name_key TEXT PRIMARY KEY NOT NULL,
  failures INTEGER NOT NULL,
  locked_until INTEGER NOT NULL,
  last_failure INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS partyline_login_throttle_age ON partyline_login_throttle(last_failure);
CREATE INDEX IF NOT EXISTS partyline_changes_created ON partyline_changes(created_at);
)sql";

// The types must agree with SqliteStatement::bind and readField: a Bool is bound as 0 or 1, so its
// column is an INTEGER.
const char* sqlType(FieldType t) {
    switch (t) {
    case FieldType::String:
        return "TEXT";
    case FieldType::Number:
        return "REAL";
    case FieldType::Integer:
        return "INTEGER";
    case FieldType::Bool:
        return "INTEGER";
    }
    return "BLOB";
}

// A field the record lacks is bound as NULL, so it is stored as having no value; in an update this
// clears the earlier value.
void bindField(SqliteStatement& st, int index, const FieldSpec& f, const Fields& fields) {
    auto it = fields.find(f.name);
    if (it == fields.end())
        st.bindNull(index);
    else
        st.bind(index, it->second);
}

// The caller checks for NULL first, since SQLite would hand back 0 or empty text for it and the
// absence would be lost.
Value readField(const SqliteStatement& st, int col, const FieldSpec& f) {
    switch (f.type) {
    case FieldType::String:
        return Value(st.columnText(col));
    case FieldType::Number:
        return Value(st.columnDouble(col));
    case FieldType::Integer:
        return Value(st.columnInt(col));
    case FieldType::Bool:
        return Value(st.columnInt(col) != 0);
    }
    return Value();
}

// Expects object_id, seq and then the fields in the order of cls.fields, so the select list has to
// keep that order. A NULL column is left out of the map, but col still advances, or later fields
// would read their neighbour's column.
StoredRecord readRecord(const SqliteStatement& st, const ClassSpec& cls) {
    StoredRecord r;
    r.objectId = st.columnText(0);
    r.seq = st.columnInt(1);
    int col = 2;
    for (const auto& f : cls.fields) {
        if (!st.isNull(col)) r.fields.emplace(f.name, readField(st, col, f));
        ++col;
    }
    return r;
}

/// Whether every page of the file is in the page cache, so that reading it through SQLite's
/// memory map faults in no page from the disk. A file that is not there holds nothing to read;
/// one that cannot be checked (mincore tells only the file's owner or writers) counts as not.
bool whollyInPageCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const size_t size = size_t(st.st_size);
    // An empty file is not mapped, because mmap refuses a length of zero. The mapping stays valid
    // after the descriptor is closed.
    void* map = size ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : nullptr;
    ::close(fd);
    if (!size) return true;
    if (map == MAP_FAILED) return false;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // In pieces, so that a large file needs no large vector and the first page on disk ends it.
    constexpr size_t kPagesAtOnce = 16384;
    std::vector<unsigned char> in(kPagesAtOnce);
    bool all = true;
    // Each piece starts at a multiple of the page size, as mincore requires. With 4096-byte pages
    // a piece covers 64 MiB.
    for (size_t at = 0; at < size && all; at += kPagesAtOnce * page) {
        const size_t len = std::min(size - at, kPagesAtOnce * page);
        if (::mincore(static_cast<char*>(map) + at, len, in.data()) != 0) {
            all = false;
            break;
        }
        // mincore writes one byte per page, with the lowest bit set when the page is resident. The
        // count rounds up for a partial last page: 10000 bytes with 4096-byte pages gives 14095 /
        // 4096 = 3.
        for (size_t k = 0; k < (len + page - 1) / page && all; ++k)
            all = (in[k] & 1) != 0;
    }
    ::munmap(map, size);
    return all;
}

// Monotonic time, so a change to the system clock neither extends nor cuts short the residence
// deadline.
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The highest change id removed by pruning, or 0 if nothing was pruned. It runs on the caller's
// connection, so within a transaction it sees the same snapshot as the caller's other reads.
int64_t prunedThrough(SqliteConnection& c) {
    auto st = c.statement("SELECT value FROM partyline_meta WHERE key = 'pruned_through'");
    return st.step() ? st.columnInt(0) : 0;
}

} // namespace

// The first connection is opened here, so a path that cannot be opened throws from the
// constructor; the pool then takes it over. The factory captures this, so the store must stay at
// its address while the pool lives.
SqliteStore::SqliteStore(SqliteSettings settings) : settings_(std::move(settings)) {
    auto first = std::make_unique<SqliteConnection>(settings_.path, settings_.fullSync);
    pool_ = std::make_unique<ConnectionPool<SqliteConnection>>(
        settings_.connections,
        [this] { return std::make_unique<SqliteConnection>(settings_.path, settings_.fullSync); },
        [](const SqliteConnection&) { return true; }, std::move(first));
    checkResidenceWhenDue();
}

SqliteStore::~SqliteStore() = default;

// Both paths set the busy mode, because a pooled connection keeps what its last user chose. Under
// StoreNoWait a missing idle connection throws StoreWouldWait, and a locked database fails at once
// with StoreError instead of after the busy timeout.
ConnectionPool<SqliteConnection>::Lease SqliteStore::acquire() {
    const bool mustNotWait = StoreNoWait::active();
    if (!mustNotWait) {
        auto lease = pool_->acquire();
        lease->waitWhenBusy(true);
        return lease;
    }
    auto lease = pool_->tryAcquireIdle();
    if (!lease) throw StoreWouldWait();
    (*lease)->waitWhenBusy(false);
    return std::move(*lease);
}

// Does no I/O: it only compares the clock with the deadline left by the last residence check.
// Relaxed order is enough because no other data is published through that value.
bool SqliteStore::readsWithoutWaiting() {
    return steadyNs() < residentUntil_.load(std::memory_order_relaxed);
}

void SqliteStore::checkResidenceWhenDue() {
    // Pages may leave the page cache at any time; a check a second keeps the reads that do not
    // wait to those of a file that was wholly in memory a moment ago (a page evicted since then
    // costs one read from the disk, not a slow loop for good). Valid a little longer than the
    // housekeeping tick that repeats it, so that a late tick does not send reads elsewhere.
    // Never done under StoreNoWait.
    constexpr int64_t kEvery = 1'000'000'000, kValidFor = 3'000'000'000;
    if (StoreNoWait::active()) return;
    const int64_t now = steadyNs();
    int64_t last = checkedAt_.load(std::memory_order_relaxed);
    // Zero means no check has been made yet. After a check at 10 s, calls before 11 s return here,
    // and a good result holds until 13 s.
    if (last != 0 && now - last < kEvery) return;
    // The time is claimed before the slow scan, so of several threads arriving together one scans
    // and the others leave.
    if (!checkedAt_.compare_exchange_strong(last, now)) return; // another thread checks
    // Recent commits may still be in the write-ahead log, so reads can touch either file. A log
    // that does not exist counts as resident.
    const bool resident =
        whollyInPageCache(settings_.path) && whollyInPageCache(settings_.path + "-wal");
    // The deadline counts from before the scan, so a long scan uses up part of its own validity.
    // Storing 0 withdraws an earlier good result at once.
    residentUntil_.store(resident ? now + kValidFor : 0, std::memory_order_relaxed);
}

// Brings the tables up to the schema by adding what is lacking; columns are not dropped or
// retyped. There is no enclosing transaction, so a failure midway leaves the earlier steps in
// place, and the next call passes over them and goes on.
void SqliteStore::prepare(const Schema& schema) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    c->exec(kSystemTables);
    for (const auto& cls : schema.classes()) {
        std::string ddl = "CREATE TABLE IF NOT EXISTS " + table(cls) +
                          " (object_id TEXT PRIMARY KEY NOT NULL, seq INTEGER NOT NULL UNIQUE, "
                          "write_key_hash BLOB NOT NULL, created_at INTEGER NOT NULL, "
                          "updated_at INTEGER NOT NULL";
        for (const auto& f : cls.fields)
            ddl += ", " + column(f) + " " + sqlType(f.type);
        c->exec(ddl + ")");
        std::set<std::string> existing;
        {
            // The table name is a bound value here, so it is the bare name and not SQL text. The
            // "rec_" and "f_" prefixes must match what table() and column() generate, or existing
            // columns would look missing and be added again.
            auto st = c->statement("SELECT name FROM pragma_table_info(?1)");
            st.bindText(1, "rec_" + cls.name);
            while (st.step())
                existing.insert(st.columnText(0));
        }
        // Fields declared after the table was made: older records simply have no value.
        for (const auto& f : cls.fields)
            if (!existing.count("f_" + f.name))
                c->exec("ALTER TABLE " + table(cls) + " ADD COLUMN " + column(f) + " " +
                        sqlType(f.type));
        // The seq after the value settles ties, matching the order used by find and loadRanks.
        // recordsByRankKeys names this index with INDEXED BY, so its statement cannot be prepared
        // without it.
        for (const FieldSpec* f : cls.rankedFields())
            c->exec("CREATE INDEX IF NOT EXISTS " + storage::rankIndexName(cls, *f) + " ON " +
                    table(cls) + " (" + column(*f) + ", seq)");
    }
}

void SqliteStore::ping() {
    auto c = acquire();
    auto st = c->statement("SELECT 1");
    st.step();
}

// Call this inside the caller's write transaction, so that the log row and the change it describes
// commit or vanish together. The returned id is taken per connection, so inserts on other
// connections cannot alter it.
int64_t SqliteStore::appendChange(SqliteConnection& c, RankChange::Kind kind, const ClassSpec& cls,
                                  std::optional<int64_t> oldSeq, const std::string& oldValues,
                                  const std::string& newValues, int64_t nowMs) {
    auto st = c.statement("INSERT INTO partyline_changes (kind, class_name, old_seq, old_values, "
                          "new_values, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    st.bindInt(1, int64_t(kind));
    st.bindText(2, cls.name);
    // NULL marks a change with no earlier version, as for a new record or a reload.
    if (oldSeq)
        st.bindInt(3, *oldSeq);
    else
        st.bindNull(3);
    st.bindText(4, oldValues);
    st.bindText(5, newValues);
    st.bindInt(6, nowMs);
    st.run();
    return c.lastInsertId();
}

int64_t SqliteStore::insertRecord(const ClassSpec& cls, const std::string& objectId,
                                  const Fields& fields, const std::string& writeKeyHash,
                                  int64_t nowMs) {
    // The mutex comes before the connection, so a waiting writer does not hold one that a reader
    // could use. Leaving the scope undoes the steps in reverse: the transaction ends, the
    // connection goes back, then the mutex opens.
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    SqliteTransaction tx(*c, true);
    // The log row comes first because its id is the record's seq. If the insert below fails, for
    // example on a duplicate objectId, the transaction's destructor rolls this row back too.
    int64_t seq = appendChange(*c, RankChange::Kind::Save, cls, std::nullopt, "",
                               storage::encodeValues(storage::rankedValues(cls, fields)), nowMs);
    std::string sql =
        "INSERT INTO " + table(cls) + " (object_id, seq, write_key_hash, created_at, updated_at";
    // ?4 appears twice, so created_at and updated_at start equal. Fields continue from ?5: two
    // fields give "?1, ?2, ?3, ?4, ?4, ?5, ?6".
    std::string params = "?1, ?2, ?3, ?4, ?4";
    int i = 5;
    for (const auto& f : cls.fields) {
        sql += ", " + column(f);
        params += ", ?" + std::to_string(i++);
    }
    {
        auto st = c->statement(sql + ") VALUES (" + params + ")");
        st.bindText(1, objectId);
        st.bindInt(2, seq);
        st.bindBlob(3, writeKeyHash);
        st.bindInt(4, nowMs);
        i = 5;
        for (const auto& f : cls.fields)
            bindField(st, i++, f, fields);
        st.run();
    }
    tx.commit();
    return seq;
}

// Replaces the record's fields as a whole and gives it a new seq, while created_at and
// write_key_hash stay. Reading the old row, authorizing and writing share one immediate
// transaction, so no other writer can change the row between the check and the update.
WriteOutcome SqliteStore::updateRecord(const ClassSpec& cls, const std::string& objectId,
                                       const Fields& fields,
                                       const std::function<bool(const std::string&)>& authorize,
                                       int64_t nowMs, int64_t* newSeq) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    SqliteTransaction tx(*c, true);
    const auto ranked = cls.rankedFields();
    std::string sel = "SELECT write_key_hash, seq";
    for (const FieldSpec* f : ranked)
        sel += ", " + column(*f);
    std::string storedHash;
    int64_t oldSeq;
    std::map<std::string, double> oldValues;
    {
        auto st = c->statement(sel + " FROM " + table(cls) + " WHERE object_id = ?1");
        st.bindText(1, objectId);
        // Leaving here or on refusal rolls back before anything is logged, and *newSeq is not
        // touched.
        if (!st.step()) return WriteOutcome::NotFound;
        storedHash = st.columnBlob(0);
        oldSeq = st.columnInt(1);
        // Columns 0 and 1 are the hash and the seq, so ranked field k is in column k + 2. Fields
        // without a value stay out of the map.
        for (size_t k = 0; k < ranked.size(); ++k)
            if (!st.isNull(int(k) + 2)) oldValues[ranked[k]->name] = st.columnDouble(int(k) + 2);
    }
    // The callback runs while the mutex and the write transaction are held, so a slow one delays
    // other writers.
    if (!authorize(storedHash)) return WriteOutcome::Refused;
    // The log row carries the old seq and values beside the new ones, enough for a follower to
    // take out the old rank entry and put in the new one.
    int64_t seq =
        appendChange(*c, RankChange::Kind::Save, cls, oldSeq, storage::encodeValues(oldValues),
                     storage::encodeValues(storage::rankedValues(cls, fields)), nowMs);
    // Each declared field is assigned, so one absent from the input becomes NULL. With two fields
    // they take ?3 and ?4, and the object id takes ?5.
    std::string sql = "UPDATE " + table(cls) + " SET seq = ?1, updated_at = ?2";
    int i = 3;
    for (const auto& f : cls.fields)
        sql += ", " + column(f) + " = ?" + std::to_string(i++);
    sql += " WHERE object_id = ?" + std::to_string(i);
    {
        auto st = c->statement(sql);
        st.bindInt(1, seq);
        st.bindInt(2, nowMs);
        i = 3;
        for (const auto& f : cls.fields)
            bindField(st, i++, f, fields);
        st.bindText(i, objectId);
        st.run();
    }
    tx.commit();
    // Set after the commit, so the caller is not given a seq that was rolled back. A null pointer
    // means the caller does not want it.
    if (newSeq) *newSeq = seq;
    return WriteOutcome::Stored;
}

std::vector<StoredRecord> SqliteStore::find(const ClassSpec& cls, const SqlFind& q) {
    std::string sql = "SELECT " + storage::selectList(cls) + " FROM " + table(cls);
    int i = 1;
    // Only column names enter the SQL text; the values are bound below in the same order. A null
    // field stands for object_id. With two conditions, LIMIT becomes ?3 and OFFSET ?4.
    for (const auto& [field, value] : q.equalTo) {
        sql += i == 1 ? " WHERE " : " AND ";
        sql += (field ? column(*field) : std::string("object_id")) + " = ?" + std::to_string(i++);
    }
    // seq is unique, so it makes the order total and pages cut by LIMIT and OFFSET do not overlap
    // while the data is unchanged. SQLite puts records without the field first when ascending and
    // last when descending.
    if (q.orderBy)
        sql += " ORDER BY " + column(*q.orderBy) + (q.descending ? " DESC" : " ASC") + ", seq ASC";
    else
        sql += " ORDER BY seq ASC";
    sql += " LIMIT ?" + std::to_string(i) + " OFFSET ?" + std::to_string(i + 1);
    auto c = acquire();
    // Declared after the lease, so the statement is reset before the connection returns to the
    // pool.
    auto st = c->statement(sql);
    i = 1;
    for (const auto& [field, value] : q.equalTo)
        st.bind(i++, value);
    st.bindInt(i, q.limit);
    st.bindInt(i + 1, q.skip);
    std::vector<StoredRecord> out;
    while (st.step())
        out.push_back(readRecord(st, cls));
    return out;
}

// The seqs travel as one JSON array, so the SQL text, and with it the cached statement, is the
// same for any number of them: 7 and 12 become "[7,12]". The result has no promised order, a
// repeated seq yields one record, and an unknown seq yields none.
std::vector<StoredRecord> SqliteStore::recordsBySeq(const ClassSpec& cls,
                                                    const std::vector<int64_t>& seqs) {
    std::vector<StoredRecord> out;
    if (seqs.empty()) return out;
    std::string list = "[";
    for (size_t k = 0; k < seqs.size(); ++k) {
        if (k) list += ',';
        list += std::to_string(seqs[k]);
    }
    list += "]";
    auto c = acquire();
    auto st = c->statement("SELECT " + storage::selectList(cls) + " FROM " + table(cls) +
                           " WHERE seq IN (SELECT value FROM json_each(?1))");
    st.bindText(1, list);
    while (st.step())
        out.push_back(readRecord(st, cls));
    return out;
}

// Match the results by seq, not position: no order is requested, a key whose record has since
// changed its seq finds nothing, and a repeated key returns its record twice.
std::vector<StoredRecord> SqliteStore::recordsByRankKeys(const ClassSpec& cls,
                                                         const FieldSpec& field,
                                                         const std::vector<RankKey>& keys) {
    std::vector<StoredRecord> out;
    // An empty VALUES list would not be valid SQL.
    if (keys.empty()) return out;
    // One exact lookup in the rank index per key: a window's keys share that index's pages, so
    // after the first lookup the others read pages already in the processor's caches, where
    // lookups by seq go through the seq index at as many places as there are records. The
    // index is named because the planner would take the seq index (unique) for seq = ?.
    std::string sql = "SELECT " + storage::selectList(cls) + " FROM (VALUES ";
    // Key k uses ?2k+1 for the value and ?2k+2 for the seq, so the second key has ?3 and ?4. The
    // text varies with the number of keys, so each distinct count gets its own cached statement.
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k) sql += ", ";
        sql += "(?" + std::to_string(2 * k + 1) + ", ?" + std::to_string(2 * k + 2) + ")";
    }
    // In SQLite, CROSS JOIN keeps the written table order, so the keys drive the lookups into the
    // named index.
    sql += ") AS rank_key CROSS JOIN " + table(cls) + " INDEXED BY " +
           storage::rankIndexName(cls, field) + " ON " + column(field) +
           " = rank_key.column1 AND seq = rank_key.column2";
    auto c = acquire();
    auto st = c->statement(sql);
    for (size_t k = 0; k < keys.size(); ++k) {
        st.bindDouble(int(2 * k + 1), keys[k].value);
        st.bindInt(int(2 * k + 2), keys[k].seq);
    }
    while (st.step())
        out.push_back(readRecord(st, cls));
    return out;
}

// Strictly greater, so ties and records without the field are not counted: among 90, 80 and 80,
// the value 80 gives 1.
int64_t SqliteStore::countGreater(const ClassSpec& cls, const FieldSpec& field,
                                  const Value& value) {
    auto c = acquire();
    auto st =
        c->statement("SELECT COUNT(*) FROM " + table(cls) + " WHERE " + column(field) + " > ?1");
    st.bind(1, value);
    st.step();
    return st.columnInt(0);
}

RankSnapshot SqliteStore::loadRanks(const Schema& schema) {
    auto c = acquire();
    // One read transaction makes the log position and the keys come from the same snapshot.
    // Otherwise a save between the queries could be in the keys and then be applied again from the
    // log.
    SqliteTransaction tx(*c, false);
    RankSnapshot snap;
    {
        auto st = c->statement("SELECT COALESCE(MAX(change_id), 0) FROM partyline_changes");
        st.step();
        // After pruning, the log may be empty although ids were given out. With changes up to 50
        // all pruned, MAX gives 0 and the pruned mark supplies 50.
        snap.lastChangeId = std::max(st.columnInt(0), prunedThrough(*c));
    }
    for (const auto& cls : schema.classes()) {
        for (const FieldSpec* f : cls.rankedFields()) {
            auto& keys = snap.keys[cls.name][f->name];
            auto st = c->statement("SELECT " + column(*f) + ", seq FROM " + table(cls) + " WHERE " +
                                   column(*f) + " IS NOT NULL ORDER BY " + column(*f) + ", seq");
            while (st.step())
                keys.push_back(RankKey{st.columnDouble(0), st.columnInt(1)});
        }
    }
    tx.commit();
    return snap;
}

// Returns up to max changes after afterId, oldest first. prunedThrough is read in the same
// transaction, so the caller can tell a quiet log from a cut one: with afterId 40 and
// prunedThrough 50, entries up to 50 are gone and following on is not enough. The transaction only
// reads, so letting its destructor roll it back loses nothing.
ChangeBatch SqliteStore::changesSince(int64_t afterId, size_t max) {
    auto c = acquire();
    SqliteTransaction tx(*c, false);
    ChangeBatch batch;
    batch.prunedThrough = prunedThrough(*c);
    auto st = c->statement("SELECT change_id, kind, class_name, old_seq, old_values, new_values "
                           "FROM partyline_changes WHERE change_id > ?1 ORDER BY change_id "
                           "LIMIT ?2");
    st.bindInt(1, afterId);
    st.bindInt(2, int64_t(max));
    while (st.step()) {
        RankChange ch;
        ch.changeId = st.columnInt(0);
        // Must agree with the number appendChange stores for the kind; a value other than 1 reads
        // as Save.
        ch.kind = st.columnInt(1) == 1 ? RankChange::Kind::Reload : RankChange::Kind::Save;
        ch.className = st.columnText(2);
        if (!st.isNull(3)) ch.oldSeq = st.columnInt(3);
        ch.oldValues = storage::decodeValues(st.columnText(4));
        ch.newValues = storage::decodeValues(st.columnText(5));
        batch.changes.push_back(std::move(ch));
    }
    return batch;
}

// Finds the highest id older than the limit and deletes everything up to it, so the log loses a
// prefix and gets no holes even if the clock stepped back. With id 5 made at 100 and id 6 at 90, a
// limit of 95 removes both.
void SqliteStore::pruneChanges(int64_t olderThanMs) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    SqliteTransaction tx(*c, true);
    int64_t through;
    {
        auto st =
            c->statement("SELECT MAX(change_id) FROM partyline_changes WHERE created_at < ?1");
        st.bindInt(1, olderThanMs);
        st.step();
        // MAX over no rows still returns one row, holding NULL: there is nothing to prune.
        if (st.isNull(0)) return;
        through = st.columnInt(0);
    }
    {
        auto st = c->statement("DELETE FROM partyline_changes WHERE change_id <= ?1");
        st.bindInt(1, through);
        st.run();
    }
    {
        // Stored in the same transaction as the delete, so a follower does not see the log cut
        // without the mark. MAX keeps the mark from moving back.
        auto st = c->statement("INSERT INTO partyline_meta (key, value) VALUES "
                               "('pruned_through', ?1) ON CONFLICT(key) DO UPDATE SET "
                               "value = MAX(value, excluded.value)");
        st.bindInt(1, through);
        st.run();
    }
    tx.commit();
}

// Inserts the rows in one transaction under a single Reload entry instead of a log row for each
// record, so followers have to reload the class's ranks. If a row or the callback throws, the
// whole batch is rolled back.
void SqliteStore::bulkInsert(const ClassSpec& cls, size_t count,
                             const std::function<void(size_t, BulkRow&)>& row, int64_t nowMs) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    // A large page cache keeps the indexes in memory while they grow.
    c->exec("PRAGMA cache_size=-1048576");
    // The connection returns to the pool, so the large cache must not stay with it. Negative sizes
    // are in KiB: 1 GiB while loading, then about 2 MB. Declared between the lease and the
    // transaction, this runs after the transaction has ended and before the connection is given
    // back.
    struct RestoreCache {
        SqliteConnection& c;
        ~RestoreCache() {
            try {
                c.exec("PRAGMA cache_size=-2000");
            } catch (const StoreError&) {
            }
        }
    } restore{*c};
    SqliteTransaction tx(*c, true);
    int64_t marker = appendChange(*c, RankChange::Kind::Reload, cls, std::nullopt, "", "", nowMs);
    // Reserve seqs marker+1 .. marker+count: later change ids continue after them.
    {
        // AUTOINCREMENT continues from this number. With marker 100 and count 3, the records take
        // 101 to 103 and the next change gets 104. The row exists because appendChange has just
        // inserted into the table.
        auto st = c->statement("UPDATE sqlite_sequence SET seq = ?1 WHERE name = "
                               "'partyline_changes'");
        st.bindInt(1, marker + int64_t(count));
        st.run();
    }
    std::string sql =
        "INSERT INTO " + table(cls) + " (object_id, seq, write_key_hash, created_at, updated_at";
    std::string params = "?1, ?2, ?3, ?4, ?4";
    int i = 5;
    for (const auto& f : cls.fields) {
        sql += ", " + column(f);
        params += ", ?" + std::to_string(i++);
    }
    sql += ") VALUES (" + params + ")";
    // Reused across rows, and only fields is cleared, so the callback must set objectId and
    // writeKeyHash each time or the previous row's values remain.
    BulkRow r;
    for (size_t k = 0; k < count; ++k) {
        r.fields.clear();
        row(k, r);
        auto st = c->statement(sql);
        st.bindText(1, r.objectId);
        st.bindInt(2, marker + 1 + int64_t(k));
        st.bindBlob(3, r.writeKeyHash);
        st.bindInt(4, nowMs);
        i = 5;
        for (const auto& f : cls.fields)
            bindField(st, i++, f, r.fields);
        st.run();
    }
    tx.commit();
}

// Returns nothing when the name key is taken; the unique constraint decides, so no separate lookup
// can race with the insert. Only that conflict is absorbed: a repeated user_id still throws.
std::optional<UserRow> SqliteStore::createUser(const std::string& userId,
                                               const std::string& userName,
                                               const std::string& nameKey,
                                               const std::string& passwordHash, int64_t nowMs) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    auto st = c->statement("INSERT INTO partyline_users (user_id, user_name, name_key, "
                           "password_hash, created_at) VALUES (?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT(name_key) DO NOTHING");
    st.bindText(1, userId);
    st.bindText(2, userName);
    st.bindText(3, nameKey);
    st.bindText(4, passwordHash);
    st.bindInt(5, nowMs);
    st.run();
    // The count belongs to this connection's last write, so read it before the lease ends or
    // another statement writes.
    if (sqlite3_changes(c->handle()) == 0) return std::nullopt;
    return UserRow{userId, userName, passwordHash};
}

std::optional<UserRow> SqliteStore::userByNameKey(const std::string& nameKey) {
    auto c = acquire();
    auto st = c->statement("SELECT user_id, user_name, password_hash FROM partyline_users "
                           "WHERE name_key = ?1");
    st.bindText(1, nameKey);
    if (!st.step()) return std::nullopt;
    return UserRow{st.columnText(0), st.columnText(1), st.columnText(2)};
}

// The hash is bound as a blob here and in the lookups; SQLite never treats text and a blob as
// equal, so the binding must stay the same in all of them. An unknown userId fails the foreign key
// and throws.
void SqliteStore::createSession(const std::string& tokenHash, const std::string& userId,
                                int64_t nowMs, int64_t expiresMs) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    auto st = c->statement("INSERT INTO partyline_sessions (token_hash, user_id, created_at, "
                           "expires_at) VALUES (?1, ?2, ?3, ?4)");
    st.bindBlob(1, tokenHash);
    st.bindText(2, userId);
    st.bindInt(3, nowMs);
    st.bindInt(4, expiresMs);
    st.run();
}

// A session ends at the very millisecond of expires_at, the same boundary pruneExpired uses.
// Expiry therefore does not depend on the row having been deleted.
std::optional<UserRow> SqliteStore::sessionUser(const std::string& tokenHash, int64_t nowMs) {
    auto c = acquire();
    auto st = c->statement("SELECT u.user_id, u.user_name, u.password_hash FROM "
                           "partyline_sessions s JOIN partyline_users u ON u.user_id = s.user_id "
                           "WHERE s.token_hash = ?1 AND s.expires_at > ?2");
    st.bindBlob(1, tokenHash);
    st.bindInt(2, nowMs);
    if (!st.step()) return std::nullopt;
    return UserRow{st.columnText(0), st.columnText(1), st.columnText(2)};
}

bool SqliteStore::deleteSession(const std::string& tokenHash) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    auto st = c->statement("DELETE FROM partyline_sessions WHERE token_hash = ?1");
    st.bindBlob(1, tokenHash);
    st.run();
    return sqlite3_changes(c->handle()) > 0;
}

// Reads, decides and writes under one write transaction, so two login attempts cannot both start
// from the same failure count. The callback gets a default state when there is no row and returns
// nothing to leave the row alone. The result is the state before the change, not the new one.
LoginThrottleState SqliteStore::changeLoginThrottle(
    const std::string& nameKey,
    const std::function<std::optional<LoginThrottleState>(const LoginThrottleState&)>& change) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    SqliteTransaction tx(*c, true);
    LoginThrottleState before;
    {
        auto st = c->statement("SELECT failures, locked_until, last_failure FROM "
                               "partyline_login_throttle WHERE name_key = ?1");
        st.bindText(1, nameKey);
        if (st.step())
            before = LoginThrottleState{int(st.columnInt(0)), st.columnInt(1), st.columnInt(2)};
    }
    auto next = change(before);
    if (!next) return before;
    {
        auto st = c->statement("INSERT INTO partyline_login_throttle (name_key, failures, "
                               "locked_until, last_failure) VALUES (?1, ?2, ?3, ?4) "
                               "ON CONFLICT(name_key) DO UPDATE SET failures = excluded.failures, "
                               "locked_until = excluded.locked_until, "
                               "last_failure = excluded.last_failure");
        st.bindText(1, nameKey);
        st.bindInt(2, next->failures);
        st.bindInt(3, next->lockedUntilMs);
        st.bindInt(4, next->lastFailureMs);
        st.run();
    }
    tx.commit();
    return before;
}

void SqliteStore::clearLoginThrottle(const std::string& nameKey) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    auto st = c->statement("DELETE FROM partyline_login_throttle WHERE name_key = ?1");
    st.bindText(1, nameKey);
    st.run();
}

// The two deletes commit separately, so the first stands if the second fails. A throttle row goes
// only when its last failure is old and its lock has run out, so an old failure with a lock still
// ahead is kept.
void SqliteStore::pruneExpired(int64_t nowMs, int64_t throttleBeforeMs) {
    std::lock_guard w(writeMutex_);
    auto c = acquire();
    {
        auto st = c->statement("DELETE FROM partyline_sessions WHERE expires_at <= ?1");
        st.bindInt(1, nowMs);
        st.run();
    }
    auto st = c->statement("DELETE FROM partyline_login_throttle WHERE last_failure < ?1 AND "
                           "locked_until < ?2");
    st.bindInt(1, throttleBeforeMs);
    st.bindInt(2, nowMs);
    st.run();
}

} // namespace backend
