// Built only when libpq is available (PARTYLINE_HAVE_POSTGRES).
#ifdef PARTYLINE_HAVE_POSTGRES
#include "backend/storage/PostgresStore.h"

#include "backend/storage/PgConnection.h"
#include "backend/storage/StoreSupport.h"

#include <algorithm>
#include <set>

namespace backend {

using eng::net::Fields;
using eng::net::Value;
using storage::column;
using storage::table;

namespace {

// Advisory locks, one for schema changes and one that orders every write's change log entry.
// Advisory locks are per database, so the key includes the schema the tables live in: two
// services in two schemas of one database do not wait for each other.
constexpr const char* kDdlLock = "SELECT pg_advisory_xact_lock(hashtext(current_schema()), 1)";
// Both locks are released by commit or rollback. Holding this one from before the change id is
// drawn until commit makes ids become visible in rising order; otherwise a reader already past id
// 8 could miss id 7 committing later.
constexpr const char* kWriteLock = "SELECT pg_advisory_xact_lock(hashtext(current_schema()), 2)";

// Run on each prepare, hence IF NOT EXISTS throughout. The change_id sequence also supplies the
// seq of records, and partyline_meta holds the pruned_through mark. Deleting a user takes its
// sessions along.
const char* kSystemTables = R"sql(
CREATE TABLE IF NOT EXISTS partyline_changes (
  change_id BIGSERIAL PRIMARY KEY,
  kind INTEGER NOT NULL,
  class_name TEXT NOT NULL,
  old_seq BIGINT,
  old_values TEXT,
  new_values TEXT,
  created_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS partyline_changes_created ON partyline_changes (created_at);
CREATE TABLE IF NOT EXISTS partyline_meta (
  key TEXT PRIMARY KEY,
  value BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS partyline_users (
  user_id TEXT PRIMARY KEY,
  user_name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS partyline_sessions (
  token_hash BYTEA PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES partyline_users(user_id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS partyline_sessions_user ON partyline_sessions (user_id);
CREATE INDEX IF NOT EXISTS partyline_sessions_expiry ON partyline_sessions (expires_at);
CREATE TABLE IF NOT EXISTS partyline_login_throttle (
  name_key TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  locked_until BIGINT NOT NULL,
  last_failure BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS partyline_login_throttle_age ON partyline_login_throttle (last_failure);
)sql";

const char* sqlType(FieldType t) {
    switch (t) {
    case FieldType::String:
        return "TEXT";
    case FieldType::Number:
        return "DOUBLE PRECISION";
    case FieldType::Integer:
        return "BIGINT";
    case FieldType::Bool:
        return "BOOLEAN";
    }
    return "TEXT";
}

std::string valueText(const Value& v) {
    switch (v.type()) {
    case Value::Type::String:
        return *v.string();
    case Value::Type::Number:
        return PgConnection::numberText(*v.number());
    case Value::Type::Integer:
        return std::to_string(*v.integer());
    case Value::Type::Bool:
        return *v.boolean() ? "true" : "false";
    }
    return {};
}

// An absent field becomes SQL NULL, so an update that leaves a field out clears it.
std::optional<std::string> fieldParam(const FieldSpec& f, const Fields& fields) {
    auto it = fields.find(f.name);
    if (it == fields.end()) return std::nullopt;
    return valueText(it->second);
}

Value readField(const PgResult& r, int row, int col, const FieldSpec& f) {
    switch (f.type) {
    case FieldType::String:
        return Value(r.text(row, col));
    case FieldType::Number:
        return Value(r.number(row, col));
    case FieldType::Integer:
        return Value(r.integer(row, col));
    case FieldType::Bool:
        return Value(r.boolean(row, col));
    }
    return Value();
}

std::vector<StoredRecord> readRecords(const PgResult& r, const ClassSpec& cls) {
    std::vector<StoredRecord> out;
    out.reserve(size_t(r.rows()));
    for (int row = 0; row < r.rows(); ++row) {
        StoredRecord s;
        s.objectId = r.text(row, 0);
        s.seq = r.integer(row, 1);
        // Expects object_id, seq and then the class fields in schema order. col moves on for a
        // NULL too, or the fields after it would read their neighbour's column; the NULL field is
        // simply left out of the record.
        int col = 2;
        for (const auto& f : cls.fields) {
            if (!r.isNull(row, col)) s.fields.emplace(f.name, readField(r, row, col, f));
            ++col;
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::string n(int64_t v) {
    return std::to_string(v);
}

int64_t prunedThrough(PgConnection& c) {
    auto r = c.run("SELECT value FROM partyline_meta WHERE key = 'pruned_through'");
    return r.rows() ? r.integer(0, 0) : 0;
}

// COPY text format: backslash, tab and line breaks escaped; \N is NULL.
void copyField(std::string& out, const std::string& text) {
    // Doubling the backslash keeps a text of \N from loading as NULL, and lets the \x prefix from
    // bytesText reach the bytea parser intact.
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

PostgresStore::PostgresStore(PostgresSettings settings) : settings_(std::move(settings)) {
    // Opened here so that bad settings fail in the constructor rather than in a first request. The
    // factory captures this, so the store must stay at its address while the pool lives.
    auto first = std::make_unique<PgConnection>(settings_.conninfo);
    pool_ = std::make_unique<ConnectionPool<PgConnection>>(
        settings_.connections,
        [this] { return std::make_unique<PgConnection>(settings_.conninfo); },
        // A connection the server dropped is closed; the next call opens a fresh one.
        [](const PgConnection& c) { return !c.broken(); }, std::move(first));
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::prepare(const Schema& schema) {
    auto c = acquire();
    // As in the other methods that use both, the transaction is declared after the lease, so it
    // ends first: ROLLBACK goes out before the connection returns to the pool. PostgreSQL's DDL is
    // transactional, so a failure midway leaves no half-made schema.
    PgTransaction tx(*c);
    // Several processes may start at once; DDL of one waits for the other.
    c->exec(kDdlLock);
    c->exec(kSystemTables);
    for (const auto& cls : schema.classes()) {
        std::string ddl = "CREATE TABLE IF NOT EXISTS " + table(cls) +
                          " (object_id TEXT PRIMARY KEY, seq BIGINT NOT NULL UNIQUE, "
                          "write_key_hash BYTEA NOT NULL, created_at BIGINT NOT NULL, "
                          "updated_at BIGINT NOT NULL";
        for (const auto& f : cls.fields)
            ddl += ", " + column(f) + " " + sqlType(f.type);
        c->exec(ddl + ")");
        // For a table made from an earlier schema with fewer fields; on a fresh one these do
        // nothing. A changed type or a removed field leaves the column as it was.
        for (const auto& f : cls.fields)
            c->exec("ALTER TABLE " + table(cls) + " ADD COLUMN IF NOT EXISTS " + column(f) + " " +
                    sqlType(f.type));
        for (const FieldSpec* f : cls.rankedFields())
            c->exec("CREATE INDEX IF NOT EXISTS " + storage::rankIndexName(cls, *f) + " ON " +
                    table(cls) + " (" + column(*f) + ", seq)");
    }
    tx.commit();
}

void PostgresStore::ping() {
    auto c = acquire();
    c->run("SELECT 1");
}

// Writes one log entry and returns its change_id, which insertRecord and updateRecord use as the
// record's seq. Call it inside a transaction that holds kWriteLock, so that the entry and the
// write it describes appear together and in order.
int64_t PostgresStore::appendChange(PgConnection& c, int kind, const ClassSpec& cls,
                                    std::optional<int64_t> oldSeq, const std::string& oldValues,
                                    const std::string& newValues, int64_t nowMs) {
    auto r = c.run("INSERT INTO partyline_changes (kind, class_name, old_seq, old_values, "
                   "new_values, created_at) VALUES ($1, $2, $3, $4, $5, $6) RETURNING change_id",
                   {n(kind), cls.name, oldSeq ? std::optional(n(*oldSeq)) : std::nullopt, oldValues,
                    newValues, n(nowMs)});
    return r.integer(0, 0);
}

int64_t PostgresStore::insertRecord(const ClassSpec& cls, const std::string& objectId,
                                    const Fields& fields, const std::string& writeKeyHash,
                                    int64_t nowMs) {
    auto c = acquire();
    PgTransaction tx(*c);
    c->exec(kWriteLock);
    int64_t seq = appendChange(*c, int(RankChange::Kind::Save), cls, std::nullopt, "",
                               storage::encodeValues(storage::rankedValues(cls, fields)), nowMs);
    std::string sql =
        "INSERT INTO " + table(cls) + " (object_id, seq, write_key_hash, created_at, updated_at";
    // $4 fills both created_at and updated_at, so the class fields start at $5: two fields give
    // $1, $2, $3, $4, $4, $5, $6 with six parameters. Each field is listed even when absent, so a
    // class needs one prepared INSERT on a connection.
    std::string params = "$1, $2, $3, $4, $4";
    PgParams p = {objectId, n(seq), PgConnection::bytesText(writeKeyHash), n(nowMs)};
    int i = 5;
    for (const auto& f : cls.fields) {
        sql += ", " + column(f);
        params += ", $" + n(i++);
        p.push_back(fieldParam(f, fields));
    }
    c->run(sql + ") VALUES (" + params + ")", p);
    tx.commit();
    return seq;
}

WriteOutcome PostgresStore::updateRecord(const ClassSpec& cls, const std::string& objectId,
                                         const Fields& fields,
                                         const std::function<bool(const std::string&)>& authorize,
                                         int64_t nowMs, int64_t* newSeq) {
    auto c = acquire();
    PgTransaction tx(*c);
    c->exec(kWriteLock);
    const auto ranked = cls.rankedFields();
    // Ranked columns follow the two fixed ones, so ranked[k] is read at column k + 2.
    std::string sel = "SELECT write_key_hash, seq";
    for (const FieldSpec* f : ranked)
        sel += ", " + column(*f);
    auto r = c->run(sel + " FROM " + table(cls) + " WHERE object_id = $1 FOR UPDATE", {objectId});
    // Both early returns leave tx uncommitted; its destructor rolls back and frees the locks.
    // authorize runs with the row and write locks held, so other writers wait for it.
    if (r.rows() == 0) return WriteOutcome::NotFound;
    if (!authorize(r.bytes(0, 0))) return WriteOutcome::Refused;
    const int64_t oldSeq = r.integer(0, 1);
    std::map<std::string, double> oldValues;
    for (size_t k = 0; k < ranked.size(); ++k)
        if (!r.isNull(0, int(k) + 2)) oldValues[ranked[k]->name] = r.number(0, int(k) + 2);
    int64_t seq =
        appendChange(*c, int(RankChange::Kind::Save), cls, oldSeq, storage::encodeValues(oldValues),
                     storage::encodeValues(storage::rankedValues(cls, fields)), nowMs);
    std::string sql = "UPDATE " + table(cls) + " SET seq = $1, updated_at = $2";
    PgParams p = {n(seq), n(nowMs)};
    // Fields start at $3 and object_id takes the number after the last: with two fields they are
    // $3 and $4, and the WHERE uses $5.
    int i = 3;
    for (const auto& f : cls.fields) {
        sql += ", " + column(f) + " = $" + n(i++);
        p.push_back(fieldParam(f, fields));
    }
    sql += " WHERE object_id = $" + n(i);
    p.push_back(objectId);
    c->run(sql, p);
    tx.commit();
    if (newSeq) *newSeq = seq;
    return WriteOutcome::Stored;
}

std::vector<StoredRecord> PostgresStore::find(const ClassSpec& cls, const SqlFind& q) {
    std::string sql = "SELECT " + storage::selectList(cls) + " FROM " + table(cls);
    PgParams p;
    int i = 1;
    // i is still 1 at the first condition and picks WHERE; a null field means object_id. Two
    // conditions give WHERE a = $1 AND b = $2, and the paging parameters become $3 and $4.
    for (const auto& [field, value] : q.equalTo) {
        sql += i == 1 ? " WHERE " : " AND ";
        sql += (field ? column(*field) : std::string("object_id")) + " = $" + n(i++);
        p.push_back(valueText(value));
    }
    // seq is unique, so it settles ties and pages do not overlap while the data stays the same.
    // PostgreSQL puts NULLs last in ascending order and first in descending.
    if (q.orderBy)
        sql += " ORDER BY " + column(*q.orderBy) + (q.descending ? " DESC" : " ASC") + ", seq ASC";
    else
        sql += " ORDER BY seq ASC";
    sql += " LIMIT $" + n(i) + " OFFSET $" + n(i + 1);
    p.push_back(n(q.limit));
    p.push_back(n(q.skip));
    auto c = acquire();
    return readRecords(c->run(sql, p), cls);
}

// The seqs travel as one array parameter such as {3,7,9}, so the SQL text, and with it the
// prepared statement, is the same for a list of any length. Rows come back in no set order, and a
// seq that no longer exists is just missing.
std::vector<StoredRecord> PostgresStore::recordsBySeq(const ClassSpec& cls,
                                                      const std::vector<int64_t>& seqs) {
    if (seqs.empty()) return {};
    std::string list = "{";
    for (size_t k = 0; k < seqs.size(); ++k) {
        if (k) list += ',';
        list += n(seqs[k]);
    }
    list += "}";
    auto c = acquire();
    return readRecords(c->run("SELECT " + storage::selectList(cls) + " FROM " + table(cls) +
                                  " WHERE seq = ANY($1::bigint[])",
                              {list}),
                       cls);
}

int64_t PostgresStore::countGreater(const ClassSpec& cls, const FieldSpec& field,
                                    const Value& value) {
    // NULLs and equal values do not count: with 10, 20, 20 and 30 stored, a value of 20 gives 1.
    auto c = acquire();
    auto r = c->run("SELECT COUNT(*) FROM " + table(cls) + " WHERE " + column(field) + " > $1",
                    {valueText(value)});
    return r.integer(0, 0);
}

RankSnapshot PostgresStore::loadRanks(const Schema& schema) {
    auto c = acquire();
    // One snapshot for the log position and every key, so the log continues exactly there.
    PgTransaction tx(*c, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    RankSnapshot snap;
    auto r = c->run("SELECT COALESCE(MAX(change_id), 0) FROM partyline_changes");
    // A prune can empty the log, and MAX then gives 0; the pruned mark, say 500, keeps the
    // position from falling back.
    snap.lastChangeId = std::max(r.integer(0, 0), prunedThrough(*c));
    for (const auto& cls : schema.classes()) {
        for (const FieldSpec* f : cls.rankedFields()) {
            auto& keys = snap.keys[cls.name][f->name];
            // A cursor keeps the client's memory flat at millions of rows.
            c->exec("DECLARE partyline_ranks NO SCROLL CURSOR FOR SELECT " + column(*f) +
                    ", seq FROM " + table(cls) + " WHERE " + column(*f) + " IS NOT NULL ORDER BY " +
                    column(*f) + ", seq");
            // 250000 rows take fetches of 100000, 100000 and 50000; an exact 200000 take a third,
            // empty one.
            for (;;) {
                auto rows = c->run("FETCH FORWARD 100000 FROM partyline_ranks");
                for (int k = 0; k < rows.rows(); ++k)
                    keys.push_back(RankKey{rows.number(k, 0), rows.integer(k, 1)});
                if (rows.rows() < 100000) break;
            }
            c->exec("CLOSE partyline_ranks");
        }
    }
    tx.commit();
    return snap;
}

ChangeBatch PostgresStore::changesSince(int64_t afterId, size_t max) {
    auto c = acquire();
    ChangeBatch batch;
    // One statement, so one snapshot: a prune either shows in the watermark or has not removed
    // the entries yet. And one round trip, which every rank query pays.
    auto r = c->run("(SELECT change_id, kind, class_name, old_seq, old_values, new_values, "
                    "NULL::bigint FROM partyline_changes WHERE change_id > $1 ORDER BY change_id "
                    "LIMIT $2) UNION ALL (SELECT NULL, NULL, NULL, NULL, NULL, NULL, value FROM "
                    "partyline_meta WHERE key = 'pruned_through')",
                    {n(afterId), n(int64_t(max))});
    // A row with a value in column 6 comes from the meta table and has nothing else set. When
    // prunedThrough exceeds afterId, entries the caller has not seen may be gone.
    for (int k = 0; k < r.rows(); ++k) {
        if (!r.isNull(k, 6)) {
            batch.prunedThrough = r.integer(k, 6);
            continue;
        }
        RankChange ch;
        ch.changeId = r.integer(k, 0);
        // The 1 has to equal int(RankChange::Kind::Reload), which appendChange stores; other
        // numbers read as Save.
        ch.kind = r.integer(k, 1) == 1 ? RankChange::Kind::Reload : RankChange::Kind::Save;
        ch.className = r.text(k, 2);
        if (!r.isNull(k, 3)) ch.oldSeq = r.integer(k, 3);
        ch.oldValues = storage::decodeValues(r.text(k, 4));
        ch.newValues = storage::decodeValues(r.text(k, 5));
        batch.changes.push_back(std::move(ch));
    }
    // UNION ALL promises no order for the combined rows; the ORDER BY inside just makes LIMIT take
    // the lowest ids.
    std::sort(batch.changes.begin(), batch.changes.end(),
              [](const RankChange& x, const RankChange& y) { return x.changeId < y.changeId; });
    return batch;
}

void PostgresStore::pruneChanges(int64_t olderThanMs) {
    auto c = acquire();
    PgTransaction tx(*c);
    c->exec(kWriteLock);
    auto r = c->run("SELECT MAX(change_id) FROM partyline_changes WHERE created_at < $1",
                    {n(olderThanMs)});
    // MAX over no rows still returns one row, holding NULL, so rows() would not tell.
    if (r.isNull(0, 0)) return;
    const std::string through = r.text(0, 0);
    c->run("INSERT INTO partyline_meta (key, value) VALUES ('pruned_through', $1) ON CONFLICT "
           "(key) DO UPDATE SET value = GREATEST(partyline_meta.value, excluded.value)",
           {through});
    // Deletes by id, not by time, so that what remains is an unbroken tail of the log. If id 5 is
    // from time 100 and id 6 from 90, a cutoff of 95 gives 6 and removes both. The mark moves in
    // the same transaction, and GREATEST keeps it from going back.
    c->run("DELETE FROM partyline_changes WHERE change_id <= $1", {through});
    tx.commit();
}

void PostgresStore::bulkInsert(const ClassSpec& cls, size_t count,
                               const std::function<void(size_t, BulkRow&)>& row, int64_t nowMs) {
    auto c = acquire();
    PgTransaction tx(*c);
    c->exec(kWriteLock);
    // One Reload entry stands for the whole load, instead of an entry per row. With marker 100 and
    // 3 rows the seqs are 101 to 103, setval stores 103 and the next change id is 104. setval is
    // not undone by a rollback, which merely leaves a gap.
    int64_t marker =
        appendChange(*c, int(RankChange::Kind::Reload), cls, std::nullopt, "", "", nowMs);
    // Reserve seqs marker+1 .. marker+count: later change ids continue after them.
    c->run("SELECT setval(pg_get_serial_sequence('partyline_changes', 'change_id'), $1)",
           {n(marker + int64_t(count))});
    std::string cols = "object_id, seq, write_key_hash, created_at, updated_at";
    for (const auto& f : cls.fields)
        cols += ", " + column(f);
    c->copyBegin("COPY " + table(cls) + " (" + cols + ") FROM STDIN");
    std::string chunk;
    BulkRow r;
    const std::string now = n(nowMs);
    // r is reused and only its fields are cleared, so the callback must set objectId and
    // writeKeyHash for each row. The values must follow the order of cols.
    for (size_t k = 0; k < count; ++k) {
        r.fields.clear();
        row(k, r);
        copyField(chunk, r.objectId);
        chunk += '\t' + n(marker + 1 + int64_t(k)) + '\t';
        copyField(chunk, PgConnection::bytesText(r.writeKeyHash));
        chunk += '\t' + now + '\t' + now;
        for (const auto& f : cls.fields) {
            chunk += '\t';
            auto v = fieldParam(f, r.fields);
            if (v)
                copyField(chunk, *v);
            else
                chunk += "\\N";
        }
        chunk += '\n';
        // Sends about 1 MiB at a time, so memory does not grow with count.
        if (chunk.size() > (1 << 20)) {
            c->copyData(chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty()) c->copyData(chunk);
    // Row errors such as a duplicate object_id surface here at the latest, before the commit, and
    // undo the whole load.
    c->copyEnd();
    tx.commit();
}

std::optional<UserRow> PostgresStore::createUser(const std::string& userId,
                                                 const std::string& userName,
                                                 const std::string& nameKey,
                                                 const std::string& passwordHash, int64_t nowMs) {
    auto c = acquire();
    // The UNIQUE name_key decides between two sign-ups at once: the loser touches no row and gets
    // nullopt. A clash on user_id is not covered by ON CONFLICT and throws.
    auto r = c->run("INSERT INTO partyline_users (user_id, user_name, name_key, password_hash, "
                    "created_at) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (name_key) DO NOTHING",
                    {userId, userName, nameKey, passwordHash, n(nowMs)});
    if (r.affected() == 0) return std::nullopt;
    return UserRow{userId, userName, passwordHash};
}

std::optional<UserRow> PostgresStore::userByNameKey(const std::string& nameKey) {
    auto c = acquire();
    auto r = c->run("SELECT user_id, user_name, password_hash FROM partyline_users WHERE "
                    "name_key = $1",
                    {nameKey});
    if (r.rows() == 0) return std::nullopt;
    return UserRow{r.text(0, 0), r.text(0, 1), r.text(0, 2)};
}

void PostgresStore::createSession(const std::string& tokenHash, const std::string& userId,
                                  int64_t nowMs, int64_t expiresMs) {
    auto c = acquire();
    c->run("INSERT INTO partyline_sessions (token_hash, user_id, created_at, expires_at) VALUES "
           "($1, $2, $3, $4)",
           {PgConnection::bytesText(tokenHash), userId, n(nowMs), n(expiresMs)});
}

std::optional<UserRow> PostgresStore::sessionUser(const std::string& tokenHash, int64_t nowMs) {
    auto c = acquire();
    // A session that expires at 1000 is already refused at 1000, the same bound at which
    // pruneExpired deletes it.
    auto r = c->run("SELECT u.user_id, u.user_name, u.password_hash FROM partyline_sessions s "
                    "JOIN partyline_users u ON u.user_id = s.user_id WHERE s.token_hash = $1 "
                    "AND s.expires_at > $2",
                    {PgConnection::bytesText(tokenHash), n(nowMs)});
    if (r.rows() == 0) return std::nullopt;
    return UserRow{r.text(0, 0), r.text(0, 1), r.text(0, 2)};
}

bool PostgresStore::deleteSession(const std::string& tokenHash) {
    auto c = acquire();
    auto r = c->run("DELETE FROM partyline_sessions WHERE token_hash = $1",
                    {PgConnection::bytesText(tokenHash)});
    return r.affected() > 0;
}

// Reads, changes and stores a name's state under a row lock, so concurrent callers for one name
// take turns. Returns the state from before the change. change runs while the lock is held and
// must not call the store to alter the same name, which would wait for this very transaction.
LoginThrottleState PostgresStore::changeLoginThrottle(
    const std::string& nameKey,
    const std::function<std::optional<LoginThrottleState>(const LoginThrottleState&)>& change) {
    auto c = acquire();
    PgTransaction tx(*c);
    // The row must exist for FOR UPDATE to hold concurrent callers back; an all-zero row reads
    // as an unknown name, and one that is not changed below is never committed.
    c->run("INSERT INTO partyline_login_throttle (name_key, failures, locked_until, "
           "last_failure) VALUES ($1, 0, 0, 0) ON CONFLICT (name_key) DO NOTHING",
           {nameKey});
    auto r = c->run("SELECT failures, locked_until, last_failure FROM partyline_login_throttle "
                    "WHERE name_key = $1 FOR UPDATE",
                    {nameKey});
    LoginThrottleState before;
    if (r.rows() > 0)
        before = LoginThrottleState{int(r.integer(0, 0)), r.integer(0, 1), r.integer(0, 2)};
    auto next = change(before);
    // Leaving without a commit also takes back the placeholder row inserted above.
    if (!next) return before;
    // An upsert: housekeeping may have dropped a forgotten row between the two statements.
    c->run("INSERT INTO partyline_login_throttle (name_key, failures, locked_until, "
           "last_failure) VALUES ($1, $2, $3, $4) ON CONFLICT (name_key) DO UPDATE SET "
           "failures = excluded.failures, locked_until = excluded.locked_until, "
           "last_failure = excluded.last_failure",
           {nameKey, n(next->failures), n(next->lockedUntilMs), n(next->lastFailureMs)});
    tx.commit();
    return before;
}

void PostgresStore::clearLoginThrottle(const std::string& nameKey) {
    auto c = acquire();
    c->run("DELETE FROM partyline_login_throttle WHERE name_key = $1", {nameKey});
}

void PostgresStore::pruneExpired(int64_t nowMs, int64_t throttleBeforeMs) {
    auto c = acquire();
    c->run("DELETE FROM partyline_sessions WHERE expires_at <= $1", {n(nowMs)});
    // A row must be both old and past its lock, so a long lock outlives the age limit. The two
    // deletes need no shared transaction, as neither depends on the other.
    c->run("DELETE FROM partyline_login_throttle WHERE last_failure < $1 AND locked_until < $2",
           {n(throttleBeforeMs), n(nowMs)});
}

} // namespace backend

#endif // PARTYLINE_HAVE_POSTGRES
