// Built only when libpq is available (PARTYLINE_HAVE_POSTGRES).
#ifdef PARTYLINE_HAVE_POSTGRES
#include "backend/storage/PgConnection.h"

#include "backend/storage/Store.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>

namespace backend {

PgResult::~PgResult() {
    if (r_) PQclear(r_);
}

int PgResult::rows() const {
    return PQntuples(r_);
}

bool PgResult::isNull(int row, int col) const {
    return PQgetisnull(r_, row, col) != 0;
}

// libpq gives an empty string for NULL, so here and in the readers below NULL comes out as "", 0
// or false; callers that must tell it apart ask isNull first.
std::string PgResult::text(int row, int col) const {
    return std::string(PQgetvalue(r_, row, col), size_t(PQgetlength(r_, row, col)));
}

int64_t PgResult::integer(int row, int col) const {
    return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10);
}

double PgResult::number(int row, int col) const {
    return std::strtod(PQgetvalue(r_, row, col), nullptr);
}

bool PgResult::boolean(int row, int col) const {
    return PQgetvalue(r_, row, col)[0] == 't';
}

// Reverses bytesText: \x4a6f gives the two bytes "Jo". A value without the \x prefix, NULL
// included, gives an empty string.
std::string PgResult::bytes(int row, int col) const {
    const char* v = PQgetvalue(r_, row, col);
    size_t len = size_t(PQgetlength(r_, row, col));
    std::string out;
    if (len < 2 || v[0] != '\\' || v[1] != 'x') return out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    for (size_t i = 2; i + 1 < len; i += 2)
        out += char(nibble(v[i]) * 16 + nibble(v[i + 1]));
    return out;
}

int64_t PgResult::affected() const {
    const char* n = PQcmdTuples(r_);
    return n && *n ? std::strtoll(n, nullptr, 10) : 0;
}

PgConnection::PgConnection(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // The message lives in the connection, so it is copied before PQfinish. The destructor
        // does not run when a constructor throws, which is why the handle is closed here.
        std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        throw StoreError("PostgreSQL: cannot connect: " + msg);
    }
    exec("SET client_min_messages = warning");
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

bool PgConnection::broken() const {
    // PQstatus reports what this side last saw and asks the server nothing, so a dropped
    // connection shows up after a call on it has failed.
    return !conn_ || PQstatus(conn_) != CONNECTION_OK;
}

void PgConnection::fail(const std::string& what, pg_result* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    sqlState_ = state ? state : "";
    // The text belongs to r or to the connection and must be copied before PQclear. This takes
    // ownership of r, so callers do not clear it after a failure; r may be null.
    std::string msg = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    if (r) PQclear(r);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
        msg.pop_back();
    throw StoreError("PostgreSQL: " + what + ": " + msg);
}

PgResult PgConnection::run(const std::string& sql, const PgParams& params) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        // Names count up from p1. The entry is added after PQprepare succeeds, so a failed
        // statement is not remembered and its name is used again.
        std::string name = "p";
        name += std::to_string(prepared_.size() + 1);
        pg_result* r = PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) fail("prepare", r);
        PQclear(r);
        it = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values(params.size());
    // The pointers refer to the strings in params, which outlive the call; nullopt becomes a null
    // pointer, which libpq sends as SQL NULL.
    for (size_t i = 0; i < params.size(); ++i)
        values[i] = params[i] ? params[i]->c_str() : nullptr;
    pg_result* r = PQexecPrepared(conn_, it->second.c_str(), int(params.size()), values.data(),
                                  nullptr, nullptr, 0);
    ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail("query", r);
    sqlState_.clear();
    return PgResult(r);
}

void PgConnection::exec(const std::string& sql) {
    pg_result* r = PQexec(conn_, sql.c_str());
    ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) fail("statement", r);
    PQclear(r);
}

void PgConnection::copyBegin(const std::string& sql) {
    pg_result* r = PQexec(conn_, sql.c_str());
    if (!r || PQresultStatus(r) != PGRES_COPY_IN) fail("copy", r);
    PQclear(r);
}

void PgConnection::copyData(const std::string& chunk) {
    if (PQputCopyData(conn_, chunk.data(), int(chunk.size())) != 1) fail("copy", nullptr);
}

void PgConnection::copyEnd() {
    if (PQputCopyEnd(conn_, nullptr) != 1) fail("copy", nullptr);
    pg_result* r = PQgetResult(conn_);
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) fail("copy", r);
    PQclear(r);
    // Errors in the copied rows surface in the first result above. PQgetResult has to be drained
    // to null before the connection takes another command.
    while ((r = PQgetResult(conn_)) != nullptr)
        PQclear(r);
}

std::string PgConnection::numberText(double d) {
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, whatever the locale.
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

std::string PgConnection::bytesText(const std::string& raw) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\\x";
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

PgTransaction::PgTransaction(PgConnection& c, const char* begin) : c_(c) {
    c_.exec(begin);
}

PgTransaction::~PgTransaction() {
    // Throwing from a destructor during unwinding would end the process, so a failed ROLLBACK is
    // swallowed.
    if (!open_) return;
    try {
        c_.exec("ROLLBACK");
    } catch (const StoreError&) {
        // A lost connection has no transaction left to roll back.
    }
}

void PgTransaction::commit() {
    c_.exec("COMMIT");
    // Cleared after COMMIT has succeeded: if it throws, the destructor still sends ROLLBACK.
    open_ = false;
}

} // namespace backend

#endif // PARTYLINE_HAVE_POSTGRES
