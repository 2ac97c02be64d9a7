/*
 * Chooses the backend from the setting's prefix alone, so opening and redacting agree on what
 * counts as PostgreSQL.
 */
#include "backend/storage/StoreFactory.h"

#include "backend/storage/SqliteStore.h"
#ifdef PARTYLINE_HAVE_POSTGRES
#include "backend/storage/PostgresStore.h"
#endif

#include <regex>

namespace backend {

bool StoreFactory::isPostgres(const std::string& db) {
    // rfind from position 0 matches only a prefix, so "data/pg:x" remains a SQLite path.
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0 ||
           db.rfind("pg:", 0) == 0;
}

std::unique_ptr<Store> StoreFactory::open(const std::string& db, const StoreOptions& options) {
    if (isPostgres(db)) {
#ifdef PARTYLINE_HAVE_POSTGRES
        PostgresSettings s;
        // "pg:host=db" becomes "host=db"; URIs pass whole, since libpq parses their scheme itself.
        s.conninfo = db.rfind("pg:", 0) == 0 ? db.substr(3) : db;
        s.connections = options.connections;
        return std::make_unique<PostgresStore>(s);
#else
        throw StoreError("this build has no PostgreSQL support (libpq was not found)");
#endif
    }
    SqliteSettings s;
    s.path = db.rfind("sqlite:", 0) == 0 ? db.substr(7) : db;
    s.fullSync = options.sqliteFullSync;
    s.connections = options.connections;
    return std::make_unique<SqliteStore>(s);
}

std::string StoreFactory::redacted(const std::string& db) {
    if (!isPostgres(db)) return db;
    // URI form user:password@host, and key=value form password=...
    std::string out = std::regex_replace(db, std::regex(R"((://[^:/@]*:)[^@]*@)"), "$1***@");
    // Also covers a URI's "?password=" parameter; an unquoted value runs to the next whitespace,
    // so parameters joined after it by "&" are masked too.
    return std::regex_replace(out, std::regex(R"((password\s*=\s*)('[^']*'|\S+))"), "$1***");
}

} // namespace backend
