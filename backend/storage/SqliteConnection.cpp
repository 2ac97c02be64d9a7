#include "backend/storage/SqliteConnection.h"

#include "backend/storage/Store.h"

#include <sqlite3.h>

namespace backend {
namespace {

constexpr int kBusyTimeoutMs = 5000;

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError("SQLite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

SqliteStatement::~SqliteStatement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::bind(int i, const eng::net::Value& v) {
    switch (v.type()) {
    case eng::net::Value::Type::String:
        bindText(i, *v.string());
        break;
    case eng::net::Value::Type::Number:
        bindDouble(i, *v.number());
        break;
    case eng::net::Value::Type::Integer:
        bindInt(i, *v.integer());
        break;
    case eng::net::Value::Type::Bool:
        bindInt(i, *v.boolean() ? 1 : 0);
        break;
    }
}

void SqliteStatement::bindInt(int i, int64_t v) {
    if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) fail(db_, "bind");
}

void SqliteStatement::bindDouble(int i, double v) {
    if (sqlite3_bind_double(stmt_, i, v) != SQLITE_OK) fail(db_, "bind");
}

void SqliteStatement::bindText(int i, std::string_view v) {
    if (sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
}

void SqliteStatement::bindBlob(int i, std::string_view v) {
    if (sqlite3_bind_blob(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(db_, "bind");
}

void SqliteStatement::bindNull(int i) {
    if (sqlite3_bind_null(stmt_, i) != SQLITE_OK) fail(db_, "bind");
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, "step");
}

void SqliteStatement::run() {
    while (step()) {
    }
}

bool SqliteStatement::isNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

int64_t SqliteStatement::columnInt(int col) const {
    return sqlite3_column_int64(stmt_, col);
}

double SqliteStatement::columnDouble(int col) const {
    return sqlite3_column_double(stmt_, col);
}

std::string SqliteStatement::columnText(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
}

std::string SqliteStatement::columnBlob(int col) const {
    auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
    return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
}

SqliteConnection::SqliteConnection(const std::string& path, bool fullSync) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("SQLite: cannot open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // WAL lets readers run beside the one writer. With synchronous=FULL every commit is on disk
    // before the call returns, so an acknowledged write survives a crash of the process and of
    // the machine; NORMAL still survives a crash of the process, not a power cut.
    exec("PRAGMA journal_mode=WAL");
    exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
    // Reads map the file's pages instead of copying each one out of the page cache with read():
    // on a large board most of a query's time was those copies. Up to 2 GiB of the file (SQLite's
    // own ceiling); address space only, the pages are the page cache's.
    exec("PRAGMA mmap_size=2147418112");
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : cache_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

SqliteStatement SqliteConnection::statement(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            fail(db_, "prepare");
        it = cache_.emplace(sql, stmt).first;
    }
    return SqliteStatement(db_, it->second);
}

void SqliteConnection::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw StoreError("SQLite: " + msg);
    }
}

void SqliteConnection::waitWhenBusy(bool wait) {
    if (wait == waitsWhenBusy_) return;
    sqlite3_busy_timeout(db_, wait ? kBusyTimeoutMs : 0);
    waitsWhenBusy_ = wait;
}

int64_t SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

SqliteTransaction::SqliteTransaction(SqliteConnection& c, bool write) : c_(c) {
    c_.exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    try {
        c_.exec("ROLLBACK");
    } catch (const StoreError&) {
        // The transaction is gone either way; SQLite rolls back on its own when it can't.
    }
}

void SqliteTransaction::commit() {
    c_.exec("COMMIT");
    open_ = false;
}

} // namespace backend
