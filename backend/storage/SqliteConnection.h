// A SQLite connection with a cache of prepared statements, and a statement handle that binds
// values and resets itself when it goes out of scope.
#pragma once

#include "engine/net/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Parameters are numbered from 1.
    void bind(int index, const eng::net::Value& value);
    void bindInt(int index, int64_t v);
    void bindDouble(int index, double v);
    void bindText(int index, std::string_view v);
    void bindBlob(int index, std::string_view bytes);
    void bindNull(int index);
    /// True while there is a row; false when done. Throws StoreError on failure.
    bool step();
    /// Runs a statement that returns no rows.
    void run();

    bool isNull(int col) const;
    int64_t columnInt(int col) const;
    double columnDouble(int col) const;
    std::string columnText(int col) const;
    std::string columnBlob(int col) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection {
public:
    /// Opens (creating) the file; WAL, the given synchronous level, a busy timeout.
    SqliteConnection(const std::string& path, bool fullSync);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    /// A cached prepared statement for `sql`, reset and unbound.
    SqliteStatement statement(const std::string& sql);
    /// Runs one or more statements without parameters.
    void exec(const std::string& sql);
    int64_t lastInsertId() const;
    sqlite3* handle() const { return db_; }
    /// Whether a locked database is waited for (the busy timeout) or answered SQLITE_BUSY at
    /// once; waiting is the default.
    void waitWhenBusy(bool wait);

private:
    sqlite3* db_ = nullptr;
    bool waitsWhenBusy_ = true;
    std::map<std::string, sqlite3_stmt*> cache_;
};

/// BEGIN on construction (IMMEDIATE for writers), ROLLBACK on destruction unless committed.
class SqliteTransaction {
public:
    SqliteTransaction(SqliteConnection& c, bool write);
    ~SqliteTransaction();
    void commit();

private:
    SqliteConnection& c_;
    bool open_ = true;
};

} // namespace backend
