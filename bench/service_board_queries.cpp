// The ranking board's four queries, exactly as the game's board sends them (its own record by
// objectId, the top 30, the rank count, the neighbour window), against partyline-server's HTTP API
// on loopback with 1 million and 10 million HiScore records in the store; beside each, the same
// question put to Redis 7 (a sorted set of the same scores, the records' fields in hashes, loaded
// in the same run) through the same client shape: one connection, one request at a time, a small
// blocking client of our own for both (no library's client overhead on either side), the two
// sides asked in turn request by request, so that both meet the same moment of the machine.
// Reported: round-trip p50 and p99 per query, side and size (5 repetitions, min / median / max of
// the p50s), the service ÷ Redis ratio of each repetition and the 10M/1M growth. Beside them, the
// store's part of a read the record cache lacks, and the same rank count and neighbour window done
// the plain SQL way (COUNT(*) ... > x, OFFSET), which the in-memory rank index replaces.
//
// The service is measured warm (the SQLite file read through once first, both sides warmed with
// the same number of untimed requests), with its housekeeping running as in the server. Data sets
// are bulk-loaded (one transaction, one prepared statement) into a temporary folder removed at
// exit, or into $PARTYLINE_BENCH_DIR when set, where later runs reuse them (loading 10 million
// records takes a minute or two). Redis is loaded anew each run and keeps nothing on disk.
// PARTYLINE_BENCH_SIZES overrides the sizes (comma-separated record counts). Without a
// redis-server on the PATH the Redis side is skipped with a message. With PARTYLINE_BENCH_PG set
// to a libpq conninfo (key=value form), the same run uses PostgreSQL instead, one schema per size
// (loaded with COPY in one transaction).
#include "BenchSupport.h"
#include "backend/RankIndex.h"
#include "backend/Service.h"
#include "backend/ServiceLog.h"
#include "backend/auth/Secrets.h"
#include "backend/http/ApiServer.h"
#include "backend/storage/StoreFactory.h"
#ifdef PARTYLINE_HAVE_POSTGRES
#include "backend/storage/PgConnection.h"
#endif

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kAppKey = "bench-app-key-0123456789";
constexpr int kMaxScore = 100000;
/// Repetitions of each board query (min / median / max of them are reported).
constexpr int kRepetitions = 5;

std::string objectIdFor(size_t i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "bench%011zu", i);
    return buf;
}

double scoreFor(size_t i) {
    // A fixed pseudo-random mileage per row, with plenty of ties as real boards have.
    uint64_t x = i * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    return double(x % kMaxScore);
}

fs::path benchDir() {
    const char* d = std::getenv("PARTYLINE_BENCH_DIR");
    if (!d || !*d) {
        static bench::TempDir temp;
        return temp.path;
    }
    fs::create_directories(d);
    return d;
}

std::vector<size_t> sizes() {
    std::vector<size_t> out;
    const char* s = std::getenv("PARTYLINE_BENCH_SIZES");
    std::stringstream ss(s && *s ? s : "1000000,10000000");
    std::string part;
    while (std::getline(ss, part, ','))
        if (!part.empty()) out.push_back(size_t(std::stoull(part)));
    return out;
}

backend::ServiceSettings settings() {
    backend::ServiceSettings s;
    s.log = backend::ServiceLog::sink();
    return s;
}

std::optional<std::string> postgres() {
    const char* pg = std::getenv("PARTYLINE_BENCH_PG");
    if (!pg || !*pg) return std::nullopt;
    return std::string(pg);
}

std::string schemaFor(size_t n) {
    std::string s = "bench_";
    s += std::to_string(n);
    return s;
}

/// Where the data set of `n` records lives: a SQLite file, or a PostgreSQL schema.
std::string databaseFor(size_t n) {
    if (auto pg = postgres()) {
#ifdef PARTYLINE_HAVE_POSTGRES
        backend::PgConnection(*pg).exec("CREATE SCHEMA IF NOT EXISTS " + schemaFor(n));
#endif
        return "pg:" + *pg + " options='-csearch_path=" + schemaFor(n) + "'";
    }
    std::string file = "hiscore-";
    file += std::to_string(n);
    return (benchDir() / (file + ".sqlite")).string();
}

std::unique_ptr<backend::Store> openStore(const std::string& database) {
    backend::StoreOptions o;
    o.connections = 16;
    return backend::StoreFactory::open(database, o);
}

void dropDataSet(const std::string& database, size_t n) {
    if (auto pg = postgres()) {
#ifdef PARTYLINE_HAVE_POSTGRES
        backend::PgConnection c(*pg);
        c.exec("DROP SCHEMA IF EXISTS " + schemaFor(n) + " CASCADE");
        c.exec("CREATE SCHEMA " + schemaFor(n));
#endif
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(database + suffix);
}
/// A blocking client on one loopback TCP connection, one request at a time: HTTP/1.1 keep-alive
/// requests for the service, RESP commands for Redis.
class Connection {
public:
    explicit Connection(int port) : port_(port) { open(); }
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// POSTs `body` to `path`; the status (0 when the connection failed) and the answer's body.
    int post(const std::string& path, const std::string& body, const std::string& appKey,
             std::string* answer) {
        out_.clear();
        out_ +=
            "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Partyline-App-Key: " + appKey +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        if (!sendAll()) return 0;
        size_t headerEnd;
        while ((headerEnd = in_.find("\r\n\r\n")) == std::string::npos)
            if (!fill()) return 0;
        std::string head = in_.substr(0, headerEnd);
        for (auto& c : head)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        int status = std::atoi(head.c_str() + head.find(' ') + 1);
        size_t at = head.find("\r\ncontent-length:");
        if (at == std::string::npos) return 0;
        size_t length = size_t(std::strtoull(head.c_str() + at + 17, nullptr, 10));
        while (in_.size() < headerEnd + 4 + length)
            if (!fill()) return 0;
        answer->assign(in_, headerEnd + 4, length);
        in_.erase(0, headerEnd + 4 + length);
        // A server that ends the connection after this answer: the next request opens a new one.
        if (head.find("\r\nconnection: close") != std::string::npos) reopen();
        return status;
    }

    /// Sends commands as RESP arrays without waiting, for pipelined loading.
    void queue(const std::vector<std::string>& args) {
        out_ += "*" + std::to_string(args.size()) + "\r\n";
        for (const auto& a : args)
            out_ += "$" + std::to_string(a.size()) + "\r\n" + a + "\r\n";
    }
    bool flush() {
        bool ok = sendAll();
        out_.clear();
        return ok;
    }
    /// One command and its whole reply; false on an error reply or a broken connection.
    bool command(const std::vector<std::string>& args, std::string* reply = nullptr) {
        out_.clear();
        queue(args);
        if (!flush()) return false;
        return readReply(reply);
    }
    /// Reads one whole reply (nested arrays included); `reply` gets its raw bytes.
    bool readReply(std::string* reply = nullptr) {
        size_t pos = 0;
        bool error = false;
        while (!parse(pos, error)) {
            pos = 0;
            if (!fill()) return false;
        }
        if (reply) reply->assign(in_, 0, pos);
        in_.erase(0, pos);
        return !error;
    }

private:
    void open() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    void reopen() {
        if (fd_ >= 0) ::close(fd_);
        in_.clear();
        open();
    }
    bool sendAll() {
        size_t done = 0;
        while (fd_ >= 0 && done < out_.size()) {
            ssize_t n = ::send(fd_, out_.data() + done, out_.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return fd_ >= 0;
    }
    bool fill() {
        char buf[65536];
        ssize_t n = fd_ >= 0 ? ::recv(fd_, buf, sizeof buf, 0) : -1;
        if (n <= 0) return false;
        in_.append(buf, size_t(n));
        return true;
    }
    /// Whether a whole RESP reply starts at `pos`; on true, `pos` is just past it.
    bool parse(size_t& pos, bool& error) {
        size_t eol = in_.find("\r\n", pos);
        if (eol == std::string::npos) return false;
        const char type = in_[pos];
        const long long n = std::atoll(in_.c_str() + pos + 1);
        if (type == '-') error = true;
        pos = eol + 2;
        if (type == '$') {
            if (n < 0) return true;
            if (in_.size() < pos + size_t(n) + 2) return false;
            pos += size_t(n) + 2;
        } else if (type == '*') {
            for (long long i = 0; i < n; ++i)
                if (!parse(pos, error)) return false;
        }
        return true;
    }

    int port_;
    int fd_ = -1;
    std::string in_, out_;
};

int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

/// The Redis hash that holds record `i`.
std::string recordBucket(size_t i) {
    return "r:" + std::to_string(i / 100);
}

/// A redis-server of this run's own on a free loopback port: nothing saved, stopped at the end.
struct Redis {
    pid_t pid = -1;
    int port = 0;
    std::unique_ptr<Connection> conn;

    static std::unique_ptr<Redis> start() {
        auto r = std::make_unique<Redis>();
        r->port = freePort();
        std::vector<std::string> args = {"redis-server",
                                         "--port",
                                         std::to_string(r->port),
                                         "--bind",
                                         "127.0.0.1",
                                         "--save",
                                         "",
                                         "--appendonly",
                                         "no",
                                         "--dir",
                                         fs::temp_directory_path().string(),
                                         "--loglevel",
                                         "warning"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&r->pid, "redis-server", &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            r->pid = -1;
            return nullptr;
        }
        for (int i = 0; i < 500; ++i) {
            auto c = std::make_unique<Connection>(r->port);
            if (c->command({"PING"})) {
                r->conn = std::move(c);
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr; // the destructor stops the process
    }
    ~Redis() {
        conn.reset();
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    /// The board of `n` records: a sorted set of objectIds by score, and each record's fields as
    /// the service writes them (JSON) in hashes of a hundred records each (small hashes are
    /// packed: 10 million keys of their own would take gigabytes).
    bool load(size_t n) {
        const auto t0 = Clock::now();
        const size_t batch = 5000;
        for (size_t from = 0; from < n; from += batch) {
            const size_t to = std::min(n, from + batch);
            for (size_t i = from; i < to; ++i) {
                const std::string id = objectIdFor(i);
                char score[32];
                std::snprintf(score, sizeof score, "%.0f", scoreFor(i));
                const json fields = {{"name", "player" + std::to_string(i % 997)},
                                     {"score", scoreFor(i)},
                                     {"characterid", int64_t(i % 18)},
                                     {"knockout", int64_t(i % 200)},
                                     {"combo", int64_t(i % 50)}};
                conn->queue({"HSET", recordBucket(i), id, fields.dump()});
                conn->queue({"ZADD", "board", score, id});
            }
            if (!conn->flush()) return false;
            for (size_t i = from; i < to; ++i)
                if (!conn->readReply() || !conn->readReply()) return false;
        }
        std::fprintf(stderr, "redis: loaded %zu records in %.1f s\n", n,
                     std::chrono::duration<double>(Clock::now() - t0).count());
        return true;
    }
};

/// The server's housekeeping: the service's maintenance once a second, on a thread of its own.
class Housekeeping {
public:
    explicit Housekeeping(backend::Service& service)
        : thread_([this, &service] {
              std::unique_lock lock(mutex_);
              while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
                  lock.unlock();
                  service.maintain();
                  lock.lock();
              }
          }) {}
    ~Housekeeping() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

/// One data set with the service on it behind the HTTP front, and the same board in Redis.
struct Board {
    size_t records = 0;
    std::unique_ptr<backend::Service> service;
    std::unique_ptr<Housekeeping> housekeeping;
    std::unique_ptr<backend::ApiServer> api;
    std::unique_ptr<Connection> http;
    std::unique_ptr<Redis> redis;
};

std::unique_ptr<Board> openBoard(size_t n) {
    auto b = std::make_unique<Board>();
    b->records = n;
    const std::string database = databaseFor(n);
    b->service = std::make_unique<backend::Service>(openStore(database), settings());
    if (b->service->records().indexedCount("HiScore", "score") != int64_t(n)) {
        b->service.reset();
        dropDataSet(database, n);
        auto store = openStore(database);
        const backend::Schema schema = backend::Schema::defaults();
        store->prepare(schema);
        const std::string keyHash = backend::Secrets::hash("bench");
        const auto t0 = Clock::now();
        store->bulkInsert(
            *schema.find("HiScore"), n,
            [&](size_t i, backend::BulkRow& r) {
                r.objectId = objectIdFor(i);
                r.writeKeyHash = keyHash;
                r.fields = {{"name", eng::net::Value("player" + std::to_string(i % 997))},
                            {"score", eng::net::Value(scoreFor(i))},
                            {"characterid", eng::net::Value(int64_t(i % 18))},
                            {"knockout", eng::net::Value(int64_t(i % 200))},
                            {"combo", eng::net::Value(int64_t(i % 50))}};
            },
            0);
        const double load = std::chrono::duration<double>(Clock::now() - t0).count();
        std::fprintf(stderr, "bulk-loaded %zu records in %.1f s (%.0f rows/s)\n", n, load,
                     double(n) / load);
        store.reset();
        b->service = std::make_unique<backend::Service>(openStore(database), settings());
    }
    if (!postgres()) {
        // Measure a warm server: the file in the page cache, as it stays on a machine with the
        // memory for it (the first random reads of a cold 1.4 GB file go to the disk).
        std::ifstream in(database, std::ios::binary);
        std::vector<char> chunk(1 << 20);
        while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0) {
        }
    }
    b->housekeeping = std::make_unique<Housekeeping>(*b->service);
    backend::ApiServerSettings api;
    api.port = 0;
    api.appKey = kAppKey;
    api.ratePerSecond = 0;
    api.requestLog = false;
    // One connection for the whole run, idle while Redis loads and the SQL side runs.
    api.headTimeout = std::chrono::hours(1);
    b->api = std::make_unique<backend::ApiServer>(*b->service, api);
    std::string error;
    if (!b->api->start(&error)) throw std::runtime_error(error);
    b->http = std::make_unique<Connection>(b->api->port());
    b->redis = Redis::start();
    if (!b->redis)
        std::fprintf(stderr, "no redis-server could be started: the Redis side is skipped\n");
    else if (!b->redis->load(n))
        throw std::runtime_error("loading Redis failed");
    return b;
}

std::unique_ptr<Board> gBoard;

Board& board(size_t n) {
    if (!gBoard || gBoard->records != n) {
        gBoard.reset(); // one data set in memory at a time
        gBoard = openBoard(n);
    }
    return *gBoard;
}

/// Per query, side and size: the p50 and p99 of each repetition.
struct Samples {
    std::vector<double> p50, p99;
};
std::map<std::tuple<std::string, std::string, size_t>, Samples> gResults;

void report(benchmark::State& state, const std::string& query, const std::string& side, size_t n,
            std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    auto& s = gResults[{query, side, n}];
    s.p50.push_back(at(0.50));
    s.p99.push_back(at(0.99));
}

using Rng = std::mt19937_64;

// The game's board sends these bodies (see the HTTP backend client): its own record by id, the
// top of the board, the count of better scores, and the rows around a rank.
std::string ownRecordBody(const std::string& id) {
    return json{{"where", json::array({{{"field", "objectId"}, {"equalTo", id}}})}, {"skip", 0}}
        .dump();
}
std::string orderedBody(int64_t skip, int64_t limit) {
    return json{{"where", json::array()},
                {"order", {{"field", "score"}, {"direction", "descending"}}},
                {"limit", limit},
                {"skip", skip}}
        .dump();
}
std::string countBody(double greaterThan) {
    return json{{"field", "score"}, {"greaterThan", greaterThan}}.dump();
}

struct Query {
    const char* name;
    /// The service's request: path and body.
    std::function<std::pair<std::string, std::string>(size_t n, Rng&)> http;
    /// The same question to Redis.
    std::function<std::vector<std::string>(size_t n, Rng&)> redis;
    /// Whether a service answer holds what was asked (a record found, a count given).
    std::function<bool(const std::string&)> found;
};

/// Each repetition asks other records and windows than the ones before (the same ones on both
/// sides): a record read in an earlier repetition is in the service's record cache, so asking it
/// again would measure the cache rather than a board read.
Rng rngFor(const std::string& side, const char* query, size_t n) {
    static std::map<std::tuple<std::string, std::string, size_t>, uint64_t> repetitions;
    return Rng(42 + repetitions[{side, query, n}]++);
}

int64_t windowSkip(size_t n, Rng& rng) {
    return std::max<int64_t>(0, int64_t(rng() % n) + 1 - 6);
}

const std::vector<Query>& queries() {
    static const std::vector<Query> q = {
        {"own record",
         [](size_t n, Rng& rng) {
             return std::pair{std::string("/v1/classes/HiScore/find"),
                              ownRecordBody(objectIdFor(rng() % n))};
         },
         [](size_t n, Rng& rng) {
             const size_t i = rng() % n;
             return std::vector<std::string>{"HGET", recordBucket(i), objectIdFor(i)};
         },
         [](const std::string& a) { return a.find("\"objectId\"") != std::string::npos; }},
        {"top 30",
         [](size_t, Rng&) {
             return std::pair{std::string("/v1/classes/HiScore/find"), orderedBody(0, 30)};
         },
         [](size_t, Rng&) {
             return std::vector<std::string>{"ZREVRANGE", "board", "0", "29", "WITHSCORES"};
         },
         [](const std::string& a) { return a.find("\"objectId\"") != std::string::npos; }},
        {"rank count",
         [](size_t, Rng& rng) {
             return std::pair{std::string("/v1/classes/HiScore/count"),
                              countBody(double(rng() % kMaxScore))};
         },
         [](size_t, Rng& rng) {
             return std::vector<std::string>{"ZCOUNT", "board",
                                             "(" + std::to_string(rng() % kMaxScore), "+inf"};
         },
         [](const std::string& a) { return a.find("\"count\"") != std::string::npos; }},
        {"neighbour window",
         [](size_t n, Rng& rng) {
             return std::pair{std::string("/v1/classes/HiScore/find"),
                              orderedBody(windowSkip(n, rng), 10)};
         },
         [](size_t n, Rng& rng) {
             const int64_t skip = windowSkip(n, rng);
             return std::vector<std::string>{"ZREVRANGE", "board", std::to_string(skip),
                                             std::to_string(skip + 9), "WITHSCORES"};
         },
         [](const std::string& a) { return a.find("\"objectId\"") != std::string::npos; }},
    };
    return q;
}

/// One query on both sides in turn, request by request (the order swapped every other one), so
/// that both meet the same state of the machine: its load, and the processor's speed, which on
/// a virtual machine changes from minute to minute (Redis's own p50 varied 17 - 123 us between
/// runs measured one after the other). Both sides are first warmed alike with requests that
/// are not timed, and ask other records and windows than the timed ones.
void BM_Board(benchmark::State& state, const Query* q) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    Rng serviceRng = rngFor("service", q->name, n), redisRng = rngFor("redis", q->name, n);
    std::vector<double> service, redis;
    service.reserve(size_t(state.max_iterations));
    redis.reserve(size_t(state.max_iterations));
    std::string answer, reply;
    std::string failure;
    auto askService = [&](std::vector<double>* into) {
        auto [path, body] = q->http(n, serviceRng);
        const auto t0 = Clock::now();
        const int status = b.http->post(path, body, kAppKey, &answer);
        const auto t1 = Clock::now();
        if (status != 200 || !q->found(answer)) {
            failure = "request failed: " + std::to_string(status) + " " + answer;
            return false;
        }
        if (into) into->push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        return true;
    };
    auto askRedis = [&](std::vector<double>* into) {
        if (!b.redis) return true;
        auto args = q->redis(n, redisRng);
        const auto t0 = Clock::now();
        const bool ok = b.redis->conn->command(args, &reply);
        const auto t1 = Clock::now();
        if (!ok || reply.size() < 4) {
            failure = "redis command failed";
            return false;
        }
        if (into) into->push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        return true;
    };
    for (int i = 0; i < 500; ++i)
        if (!askService(nullptr) || !askRedis(nullptr)) return state.SkipWithError(failure.c_str());
    bool serviceFirst = true;
    for (auto _ : state) {
        const bool ok = serviceFirst ? askService(&service) && askRedis(&redis)
                                     : askRedis(&redis) && askService(&service);
        if (!ok) return state.SkipWithError(failure.c_str());
        serviceFirst = !serviceFirst;
    }
    report(state, q->name, "service", n, service);
    if (b.redis) {
        const double serviceP50 = state.counters["p50_us"];
        report(state, q->name, "redis", n, redis);
        state.counters["redis_p50_us"] = state.counters["p50_us"];
        state.counters["p50_us"] = serviceP50;
        state.counters["ratio"] = serviceP50 / state.counters["redis_p50_us"];
    }
}

/// The same rank count and window answered by SQL alone, on the store directly.
void BM_SqlRankCount(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    const backend::Schema& schema = b.service->settings().schema;
    const auto& cls = *schema.find("HiScore");
    std::mt19937_64 rng(42);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(b.service->store().countGreater(
            cls, *cls.field("score"), eng::net::Value(double(rng() % kMaxScore))));
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    report(state, "SQL COUNT(*) > x", "service", n, us);
}

void BM_SqlOffsetWindow(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    const backend::Schema& schema = b.service->settings().schema;
    const auto& cls = *schema.find("HiScore");
    std::mt19937_64 rng(42);
    std::vector<double> us;
    for (auto _ : state) {
        backend::SqlFind q;
        q.orderBy = cls.field("score");
        q.descending = false; // the direction SQLite's (score, seq) index reads without a sort
        q.skip = int64_t(rng() % b.records);
        q.limit = 10;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(b.service->store().find(cls, q));
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    report(state, "SQL LIMIT 10 OFFSET k", "service", n, us);
}

/// The store's part of a window the cache does not hold: ten records by seq, at random
/// places of the order (scores are random per row, so their seqs are too); and of an own
/// record it does not hold: one record by objectId.
void BM_StoreRecordsBySeq(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    const auto& cls = *b.service->settings().schema.find("HiScore");
    backend::SqlFind first;
    first.limit = 1;
    const auto lowest = b.service->store().find(cls, first);
    if (lowest.empty()) return state.SkipWithError("no records");
    const int64_t base = lowest.front().seq;
    Rng rng(7);
    std::vector<double> us;
    for (auto _ : state) {
        std::vector<int64_t> seqs;
        for (int i = 0; i < 10; ++i)
            seqs.push_back(base + int64_t(rng() % n));
        const auto t0 = Clock::now();
        const auto found = b.service->store().recordsBySeq(cls, seqs);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (found.size() != seqs.size()) return state.SkipWithError("a record was not found");
    }
    report(state, "store: 10 by seq", "service", n, us);
}

/// The same part done the way the service reads a window now: the ten records of a window at a
/// random place by their keys in the rank index (neighbours there, so the index's pages are
/// shared), beside ten by seq at random places above. The window's keys come from the rank index.
void BM_StoreRecordsByRankKeys(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    const auto& cls = *b.service->settings().schema.find("HiScore");
    const auto& score = *cls.field("score");
    Rng rng(9);
    std::vector<double> us;
    backend::RankIndex ranks;
    {
        auto snapshot = b.service->store().loadRanks(b.service->settings().schema);
        ranks.assign(std::move(snapshot.keys["HiScore"]["score"]));
    }
    for (auto _ : state) {
        const auto keys = ranks.windowKeys(true, windowSkip(n, rng), 10);
        const auto t0 = Clock::now();
        const auto found = b.service->store().recordsByRankKeys(cls, score, keys);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (found.size() != keys.size()) return state.SkipWithError("a record was not found");
    }
    report(state, "store: 10 by rank key", "service", n, us);
}

void BM_StoreRecordById(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    const auto& cls = *b.service->settings().schema.find("HiScore");
    Rng rng(8);
    std::vector<double> us;
    backend::SqlFind q;
    q.equalTo.emplace_back(nullptr, eng::net::Value(std::string()));
    q.limit = 1;
    for (auto _ : state) {
        q.equalTo.front().second = eng::net::Value(objectIdFor(rng() % n));
        const auto t0 = Clock::now();
        const auto found = b.service->store().find(cls, q);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (found.size() != 1) return state.SkipWithError("the record was not found");
    }
    report(state, "store: 1 by objectId", "service", n, us);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// Element by element a[i] / b[i], for repetitions measured together.
std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        out.push_back(a[i] / b[i]);
    return out;
}

std::string minMedianMaxText(const std::vector<double>& v, const char* format) {
    if (v.empty()) return "-";
    char buf[96];
    const std::string f = std::string(format) + " / " + format + " / " + format;
    std::snprintf(buf, sizeof buf, f.c_str(), *std::min_element(v.begin(), v.end()), median(v),
                  *std::max_element(v.begin(), v.end()));
    return buf;
}

void printSummary() {
    const auto all = sizes();
    std::printf("\n%s, round trip p50 in us: min / median / max of the repetitions; ratio: "
                "service / redis of each repetition (both sides asked in turn), min / median / "
                "max\n",
                postgres() ? "PostgreSQL" : "SQLite");
    std::printf("%-22s %10s %24s %24s %22s\n", "query", "records", "service", "redis", "ratio");
    auto mmm = [](const std::vector<double>& v) { return minMedianMaxText(v, "%.1f"); };
    for (const auto& q : queries())
        for (size_t n : all) {
            auto s = gResults.find({q.name, "service", n});
            auto r = gResults.find({q.name, "redis", n});
            if (s == gResults.end()) continue;
            std::printf("%-22s %10zu %24s %24s", q.name, n, mmm(s->second.p50).c_str(),
                        r == gResults.end() ? "-" : mmm(r->second.p50).c_str());
            if (r != gResults.end())
                std::printf(" %22s",
                            minMedianMaxText(ratios(s->second.p50, r->second.p50), "%.2f").c_str());
            std::printf("\n");
        }
    // What a read the record cache does not hold spends in the store, without the HTTP round
    // trip (the service's own record and window p50s above include it).
    for (const char* q : {"store: 10 by seq", "store: 10 by rank key", "store: 1 by objectId"})
        for (size_t n : all)
            if (auto s = gResults.find({q, "service", n}); s != gResults.end())
                std::printf("%-22s %10zu %24s\n", q, n, mmm(s->second.p50).c_str());
    if (std::count(all.begin(), all.end(), 1000000) &&
        std::count(all.begin(), all.end(), 10000000)) {
        // The two sizes run minutes apart; the same ratio with each side over its Redis p50 of
        // the same repetition takes the machine's changes of speed between them out.
        std::printf("\ngrowth 10M / 1M of the service's p50, repetition by repetition: min / "
                    "median / max; beside it, of the service / redis ratio\n");
        for (const auto& q : queries()) {
            auto a = gResults.find({q.name, "service", 1000000});
            auto b = gResults.find({q.name, "service", 10000000});
            if (a == gResults.end() || b == gResults.end()) continue;
            std::printf("%-22s %22s", q.name,
                        minMedianMaxText(ratios(b->second.p50, a->second.p50), "%.2f").c_str());
            auto ra = gResults.find({q.name, "redis", 1000000});
            auto rb = gResults.find({q.name, "redis", 10000000});
            if (ra != gResults.end() && rb != gResults.end())
                std::printf(" %22s", minMedianMaxText(ratios(ratios(b->second.p50, rb->second.p50),
                                                             ratios(a->second.p50, ra->second.p50)),
                                                      "%.2f")
                                         .c_str());
            std::printf("\n");
        }
        for (const char* q : {"store: 10 by seq", "store: 10 by rank key", "store: 1 by objectId",
                              "SQL COUNT(*) > x", "SQL LIMIT 10 OFFSET k"}) {
            auto a = gResults.find({q, "service", 1000000});
            auto b = gResults.find({q, "service", 10000000});
            if (a != gResults.end() && b != gResults.end())
                std::printf("%-22s %8.2f (p50 %.0f us at 10M)\n", q,
                            median(b->second.p50) / median(a->second.p50), median(b->second.p50));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEchoLevel(eng::LogLevel::Warning);
    for (size_t n : sizes()) {
        const auto arg = int64_t(n);
        // Side by side: each query on the service and on Redis in turn, at one size before the
        // next; five repetitions.
        for (const auto& q : queries())
            benchmark::RegisterBenchmark((std::string("Board/") + q.name).c_str(), BM_Board, &q)
                ->Arg(arg)
                ->Iterations(5000)
                ->Apply(bench::minMedianMax)
                ->Repetitions(kRepetitions);
        benchmark::RegisterBenchmark("StoreRecordsBySeq", BM_StoreRecordsBySeq)
            ->Arg(arg)
            ->Iterations(5000)
            ->Apply(bench::minMedianMax);
        benchmark::RegisterBenchmark("StoreRecordsByRankKeys", BM_StoreRecordsByRankKeys)
            ->Arg(arg)
            ->Iterations(5000)
            ->Apply(bench::minMedianMax);
        benchmark::RegisterBenchmark("StoreRecordById", BM_StoreRecordById)
            ->Arg(arg)
            ->Iterations(5000)
            ->Apply(bench::minMedianMax);
        const int64_t sqlIterations = n >= 1000000 ? 5 : 2000; // seconds each at 10M
        benchmark::RegisterBenchmark("SqlRankCount", BM_SqlRankCount)
            ->Arg(arg)
            ->Iterations(sqlIterations);
        benchmark::RegisterBenchmark("SqlOffsetWindow", BM_SqlOffsetWindow)
            ->Arg(arg)
            ->Iterations(sqlIterations);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gBoard.reset();
    printSummary();
    return 0;
}
