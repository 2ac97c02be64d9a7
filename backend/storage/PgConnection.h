// A libpq connection with lazily prepared statements; parameters and results in text form.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace backend {

/// One result; rows and columns from 0. Values are libpq's text forms.
class PgResult {
public:
    explicit PgResult(pg_result* r) : r_(r) {}
    ~PgResult();
    PgResult(PgResult&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;

    int rows() const;
    bool isNull(int row, int col) const;
    std::string text(int row, int col) const;
    int64_t integer(int row, int col) const;
    double number(int row, int col) const;
    bool boolean(int row, int col) const;
    /// A bytea column (hex output) as raw bytes.
    std::string bytes(int row, int col) const;
    /// Rows a command touched.
    int64_t affected() const;

private:
    pg_result* r_;
};

using PgParams = std::vector<std::optional<std::string>>;

class PgConnection {
public:
    /// Connects; throws StoreError when it cannot.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    /// Runs `sql` (prepared once per connection) with text parameters ($1, $2, ...). Throws
    /// StoreError; `sqlState` of the error is kept in lastSqlState().
    PgResult run(const std::string& sql, const PgParams& params = {});
    /// Runs statements without parameters or prepared-statement caching (DDL, BEGIN).
    void exec(const std::string& sql);
    /// Feeds COPY ... FROM STDIN: `begin`, then chunks of text rows, then `end`.
    void copyBegin(const std::string& sql);
    void copyData(const std::string& chunk);
    void copyEnd();
    /// True when the server connection was lost; the pool then reconnects.
    bool broken() const;
    const std::string& lastSqlState() const { return sqlState_; }

    /// Text forms for parameters.
    static std::string numberText(double d);
    static std::string bytesText(const std::string& raw);

private:
    [[noreturn]] void fail(const std::string& what, pg_result* r);

    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string> prepared_;
    std::string sqlState_;
};

/// BEGIN on construction, ROLLBACK on destruction unless committed.
class PgTransaction {
public:
    PgTransaction(PgConnection& c, const char* begin = "BEGIN");
    ~PgTransaction();
    void commit();

private:
    PgConnection& c_;
    bool open_ = true;
};

} // namespace backend
