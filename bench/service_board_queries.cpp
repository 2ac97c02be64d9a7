// The ranking board's four queries against partyline-server's HTTP API on loopback, with 10
// thousand, 1 million and 10 million HiScore records in the store, side by side in one
// run: latency percentiles per query and size, and the 10M/1M growth. Beside them, the same
// rank count and neighbour window done the plain SQL way (COUNT(*) ... > x, OFFSET), which the
// in-memory rank index replaces.
//
// The server is measured warm (the SQLite file read through once first). Data sets are
// bulk-loaded once (one transaction, one prepared statement) into
// $PARTYLINE_BENCH_DIR (default: the system temp folder) and reused by later runs.
// PARTYLINE_BENCH_SIZES overrides the sizes (comma-separated record counts). With
// PARTYLINE_BENCH_PG set to a libpq conninfo (key=value form), the same run uses PostgreSQL
// instead, one schema per size (loaded with COPY in one transaction).
#include "backend/Service.h"
#include "backend/ServiceLog.h"
#include "backend/auth/Secrets.h"
#include "backend/http/ApiServer.h"
#include "backend/storage/StoreFactory.h"
#ifdef PARTYLINE_HAVE_POSTGRES
#include "backend/storage/PgConnection.h"
#endif

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kAppKey = "bench-app-key-0123456789";
constexpr int kMaxScore = 100000;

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
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "partyline-service-bench";
    fs::create_directories(p);
    return p;
}

std::vector<size_t> sizes() {
    std::vector<size_t> out;
    const char* s = std::getenv("PARTYLINE_BENCH_SIZES");
    std::stringstream ss(s && *s ? s : "10000,1000000,10000000");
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

/// One data set with the service on it behind the HTTP front, and a keep-alive client.
struct Board {
    size_t records = 0;
    std::unique_ptr<backend::Service> service;
    std::unique_ptr<backend::ApiServer> api;
    std::unique_ptr<httplib::Client> http;
    double loadSeconds = 0; // 0 when the file was reused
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
        b->loadSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::fprintf(stderr, "bulk-loaded %zu records in %.1f s (%.0f rows/s)\n", n, b->loadSeconds,
                     double(n) / b->loadSeconds);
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
    backend::ApiServerSettings api;
    api.port = 0;
    api.appKey = kAppKey;
    api.ratePerSecond = 0;
    api.requestLog = false;
    b->api = std::make_unique<backend::ApiServer>(*b->service, api);
    std::string error;
    if (!b->api->start(&error)) throw std::runtime_error(error);
    b->http = std::make_unique<httplib::Client>("127.0.0.1", b->api->port());
    b->http->set_tcp_nodelay(true);
    b->http->set_keep_alive(true);
    b->http->set_decompress(false);
    b->http->set_default_headers({{"X-Partyline-App-Key", kAppKey}});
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

struct Percentiles {
    double p50, p90, p99, max;
};
std::map<std::pair<std::string, size_t>, Percentiles> gResults;

void report(benchmark::State& state, const std::string& query, size_t n, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    Percentiles p{at(0.50), at(0.90), at(0.99), us.back()};
    state.counters["p50_us"] = p.p50;
    state.counters["p90_us"] = p.p90;
    state.counters["p99_us"] = p.p99;
    state.counters["max_us"] = p.max;
    gResults[{query, n}] = p;
}

/// One board query per iteration over HTTP; `request` picks the next request at random.
void runQuery(
    benchmark::State& state, const std::string& query,
    const std::function<std::pair<std::string, std::string>(Board&, std::mt19937_64&)>& request) {
    const size_t n = size_t(state.range(0));
    Board& b = board(n);
    std::mt19937_64 rng(42);
    std::vector<double> us;
    us.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        auto [path, body] = request(b, rng);
        const auto t0 = Clock::now();
        auto res = b.http->Post(path.c_str(), body, "application/json");
        const auto t1 = Clock::now();
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(res->body.data());
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!us.empty()) report(state, query, n, us);
}

void BM_OwnRecordById(benchmark::State& state) {
    runQuery(state, "own record", [](Board& b, std::mt19937_64& rng) {
        json q = {{"where", {{{"field", "objectId"}, {"equalTo", objectIdFor(rng() % b.records)}}}},
                  {"limit", 1}};
        return std::pair{std::string("/v1/classes/HiScore/find"), q.dump()};
    });
}

void BM_Top30(benchmark::State& state) {
    runQuery(state, "top 30", [](Board&, std::mt19937_64&) {
        json q = {{"order", {{"field", "score"}, {"direction", "descending"}}}, {"limit", 30}};
        return std::pair{std::string("/v1/classes/HiScore/find"), q.dump()};
    });
}

void BM_RankCount(benchmark::State& state) {
    runQuery(state, "rank count", [](Board&, std::mt19937_64& rng) {
        json q = {{"field", "score"}, {"greaterThan", double(rng() % kMaxScore)}};
        return std::pair{std::string("/v1/classes/HiScore/count"), q.dump()};
    });
}

void BM_NeighbourWindow(benchmark::State& state) {
    runQuery(state, "neighbour window", [](Board& b, std::mt19937_64& rng) {
        const int64_t rank = int64_t(rng() % b.records) + 1;
        json q = {{"order", {{"field", "score"}, {"direction", "descending"}}},
                  {"skip", std::max<int64_t>(0, rank - 6)},
                  {"limit", 10}};
        return std::pair{std::string("/v1/classes/HiScore/find"), q.dump()};
    });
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
    report(state, "SQL COUNT(*) > x", n, us);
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
    report(state, "SQL LIMIT 10 OFFSET k", n, us);
}

void printSummary() {
    const auto all = sizes();
    std::printf("\n%s\n%-22s", postgres() ? "PostgreSQL" : "SQLite", "p99 latency (us)");
    for (size_t n : all)
        std::printf("%12zu", n);
    const bool ratio =
        std::count(all.begin(), all.end(), 1000000) && std::count(all.begin(), all.end(), 10000000);
    if (ratio) std::printf("%12s", "10M/1M");
    std::printf("\n");
    for (const char* q : {"own record", "top 30", "rank count", "neighbour window",
                          "SQL COUNT(*) > x", "SQL LIMIT 10 OFFSET k"}) {
        std::printf("%-22s", q);
        for (size_t n : all) {
            auto it = gResults.find({q, n});
            if (it == gResults.end())
                std::printf("%12s", "-");
            else
                std::printf("%12.1f", it->second.p99);
        }
        if (ratio && gResults.count({q, 1000000}) && gResults.count({q, 10000000}))
            std::printf("%12.2f", gResults[{q, 10000000}].p99 / gResults[{q, 1000000}].p99);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEchoLevel(eng::LogLevel::Warning);
    for (size_t n : sizes()) {
        const auto arg = int64_t(n);
        const int64_t sqlIterations = n >= 1000000 ? 10 : 2000; // seconds each at 10M
        benchmark::RegisterBenchmark("OwnRecordById", BM_OwnRecordById)
            ->Arg(arg)
            ->Iterations(20000);
        benchmark::RegisterBenchmark("Top30", BM_Top30)->Arg(arg)->Iterations(20000);
        benchmark::RegisterBenchmark("RankCount", BM_RankCount)->Arg(arg)->Iterations(20000);
        benchmark::RegisterBenchmark("NeighbourWindow", BM_NeighbourWindow)
            ->Arg(arg)
            ->Iterations(20000);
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
