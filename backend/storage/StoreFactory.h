// Opens the store a database setting names: "postgresql://..." or "postgres://..." (a libpq
// URI), "pg:<conninfo>" (libpq key=value form), or else a SQLite file path, optionally written
// "sqlite:<path>".
#pragma once

#include "backend/storage/Store.h"

#include <memory>
#include <string>

namespace backend {

struct StoreOptions {
    /// Connections each pool keeps (readers for SQLite, all calls for PostgreSQL).
    size_t connections = 8;
    /// SQLite synchronous=FULL; false gives NORMAL.
    bool sqliteFullSync = true;
};

class StoreFactory {
public:
    /// Throws StoreError when the database cannot be opened, or names PostgreSQL in a build
    /// without it.
    static std::unique_ptr<Store> open(const std::string& database, const StoreOptions& options);
    static bool isPostgres(const std::string& database);
    /// The database setting with any password in it replaced by "***", for the log.
    static std::string redacted(const std::string& database);
};

} // namespace backend
