// A bounded load client for partyline-server (loopback only), used by service_load_test.sh and
// service_http_wrk.sh. Not a Google Benchmark: it has its own main and its own commands.
//
//   seed   --url U --key K --records N [--connections C]
//          creates N HiScore records.
//   run    --url U --key K --seconds S [--connections C] [--send-percent P] --acked FILE
//          [--allow-errors]
//          each connection plays a device: opens the board (own record, top 30, rank count,
//          neighbour window) or sends a run (creating its record, then overwriting it; now and
//          then it becomes a new device with a record of its own). Every
//          acknowledged send is appended to FILE ("ack <id> <score>"), and every overwrite is
//          announced before it is sent ("try <id> <score>"), so a server killed mid-send can
//          be judged fairly. Exits 1 on any failed request unless --allow-errors.
//   verify --url U --key K --acked FILE...
//          checks that each record holds its last acknowledged score (or the one overwrite in
//          flight after it). Exits 1 when an acknowledged send is missing.
//   accounts --url U --key K
//          signs a new user up and logs it in; exits 0 when both answer as they should.
//   slowloris --url U --key K [--connections C] [--seconds S]
//          holds C connections (1000) that send a request head one byte every half second,
//          and meanwhile makes ordinary board reads (and /health) on one other connection for
//          S seconds (10); prints their p50/p99 and min / median / max in milliseconds and how
//          many slow connections the server still holds. Exits 1 on a failed ordinary request.
//   health --url U
//          exits 0 when /health answers 200.
//   free-port
//          prints a free loopback port.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Options {
    std::string command, url, key;
    std::vector<std::string> acked;
    int records = 0, connections = 16, seconds = 30, sendPercent = 20;
    bool allowErrors = false;
    bool connectionsGiven = false;
};

std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Options o;
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--url")
            o.url = next();
        else if (a == "--key")
            o.key = next();
        else if (a == "--records")
            o.records = std::stoi(next());
        else if (a == "--connections") {
            o.connections = std::stoi(next());
            o.connectionsGiven = true;
        } else if (a == "--seconds")
            o.seconds = std::stoi(next());
        else if (a == "--send-percent")
            o.sendPercent = std::stoi(next());
        else if (a == "--acked")
            o.acked.push_back(next());
        else if (a == "--allow-errors")
            o.allowErrors = true;
        else if (o.command == "verify" && a.rfind("--", 0) != 0)
            o.acked.push_back(a);
        else
            return std::nullopt;
    }
    if (o.url.empty() || o.key.empty()) return std::nullopt;
    return o;
}

/// https against a throw-away certificate: PARTYLINE_BENCH_CA names the file to trust.
void trustBenchCertificate(httplib::Client& c) {
    if (const char* ca = std::getenv("PARTYLINE_BENCH_CA")) c.set_ca_cert_path(ca);
}

std::unique_ptr<httplib::Client> connect(const Options& o) {
    auto c = std::make_unique<httplib::Client>(o.url);
    c->set_tcp_nodelay(true);
    c->set_keep_alive(true);
    c->set_connection_timeout(2, 0);
    c->set_read_timeout(10, 0);
    c->set_default_headers({{"X-Partyline-App-Key", o.key}});
    trustBenchCertificate(*c);
    return c;
}

std::string numbered(const char* prefix, uint64_t n) {
    std::string out = prefix;
    out += std::to_string(n);
    return out;
}

json record(const std::string& name, double score, std::mt19937_64& rng) {
    return {{"fields",
             {{"name", name},
              {"score", score},
              {"characterid", int64_t(rng() % 18)},
              {"knockout", int64_t(rng() % 100)},
              {"combo", int64_t(rng() % 30)}}}};
}

struct Stats {
    std::mutex mutex;
    std::vector<double> latencyUs;
    uint64_t requests = 0, errors = 0, sends = 0;
    std::map<std::string, uint64_t> errorKinds;
};

/// A JSON call; the answer's body, or none (counted as an error) when it failed.
std::optional<json> call(httplib::Client& c, const char* method, const std::string& path,
                         const json* body, const httplib::Headers& h, Stats& stats,
                         std::vector<double>& local) {
    const auto t0 = Clock::now();
    httplib::Result r{nullptr, httplib::Error::Unknown};
    const std::string payload = body ? body->dump() : "";
    if (std::string(method) == "GET")
        r = c.Get(path.c_str(), h);
    else if (std::string(method) == "PUT")
        r = c.Put(path.c_str(), h, payload, "application/json");
    else
        r = c.Post(path.c_str(), h, payload, "application/json");
    local.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (r && r->status >= 200 && r->status < 300) {
        auto j = json::parse(r->body, nullptr, false);
        if (!j.is_discarded()) return j;
    }
    std::lock_guard lock(stats.mutex);
    ++stats.errors;
    ++stats
          .errorKinds[r ? numbered("status ", uint64_t(r->status)) : httplib::to_string(r.error())];
    return std::nullopt;
}

int seed(const Options& o) {
    std::atomic<int> next{0};
    Stats stats;
    std::vector<std::thread> threads;
    for (int t = 0; t < o.connections; ++t) {
        threads.emplace_back([&, t] {
            auto c = connect(o);
            std::mt19937_64 rng(uint64_t(t) * 7919 + 1);
            std::vector<double> local;
            for (int i; (i = next++) < o.records;) {
                json body =
                    record(numbered("seed", uint64_t(i % 1000)), double(rng() % 100000), rng);
                call(*c, "POST", "/v1/classes/HiScore", &body, {}, stats, local);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    std::printf("seeded %d records, %llu errors\n", o.records, (unsigned long long)stats.errors);
    return stats.errors ? 1 : 0;
}

int accounts(const Options& o) {
    auto c = connect(o);
    const json body = {{"userName", numbered("proxy", uint64_t(std::random_device{}() % 1000000))},
                       {"password", "proxy-password-1"}};
    auto up = c->Post("/v1/users", body.dump(), "application/json");
    auto in = c->Post("/v1/sessions", body.dump(), "application/json");
    const bool ok = up && up->status == 201 && in && in->status == 200 &&
                    json::parse(in->body, nullptr, false).contains("sessionToken");
    if (!ok)
        std::fprintf(stderr, "sign-up %d, log-in %d\n", up ? up->status : 0, in ? in->status : 0);
    return ok ? 0 : 1;
}

int slowloris(const Options& o) {
    const size_t slow = o.connectionsGiven ? size_t(o.connections) : 1000;
    const auto colon = o.url.rfind(':');
    const int port = std::atoi(o.url.c_str() + colon + 1);
    std::vector<int> fds;
    for (size_t i = 0; i < slow; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            std::fprintf(stderr, "slow connection %zu could not connect\n", i);
            return 1;
        }
        const char head[] = "POST /v1/classes/HiScore/count HTTP/1.1\r\n";
        ::send(fd, head, sizeof head - 1, MSG_NOSIGNAL);
        fds.push_back(fd);
    }
    std::atomic<bool> done{false};
    std::atomic<size_t> held{slow};
    std::thread dripper([&] {
        while (!done) {
            size_t alive = 0;
            for (int fd : fds)
                alive += ::send(fd, "X", 1, MSG_NOSIGNAL) == 1 ? 1 : 0;
            held = alive;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    auto c = connect(o);
    Stats stats;
    std::vector<double> local;
    const json count = {{"field", "score"}, {"greaterThan", 50000}};
    const auto end = Clock::now() + std::chrono::seconds(o.seconds);
    for (int i = 0; Clock::now() < end; ++i) {
        if (i % 10 == 0)
            call(*c, "GET", "/health", nullptr, {}, stats, local);
        else
            call(*c, "POST", "/v1/classes/HiScore/count", &count, {}, stats, local);
    }
    done = true;
    dripper.join();
    for (int fd : fds)
        ::close(fd);
    std::sort(local.begin(), local.end());
    auto at = [&](double q) {
        return local.empty() ? 0.0 : local[size_t(q * double(local.size() - 1))] / 1000;
    };
    std::printf("%zu slow connections (%zu still held at the end); %zu ordinary requests: "
                "p50 %.2f ms, p99 %.2f ms (min %.2f / median %.2f / max %.2f), %llu errors\n",
                slow, held.load(), local.size(), at(0.5), at(0.99), at(0), at(0.5), at(1),
                (unsigned long long)stats.errors);
    return stats.errors || local.empty() ? 1 : 0;
}

int run(const Options& o) {
    if (o.acked.empty()) return 2;
    std::ofstream acked(o.acked.front(), std::ios::app);
    std::mutex ackMutex;
    auto note = [&](const char* what, const std::string& id, double score) {
        std::lock_guard lock(ackMutex);
        acked << what << ' ' << id << ' ' << json(score).dump() << '\n';
        acked.flush();
    };
    Stats stats;
    const auto end = Clock::now() + std::chrono::seconds(o.seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < o.connections; ++t) {
        threads.emplace_back([&, t] {
            auto c = connect(o);
            std::mt19937_64 rng(uint64_t(t) * 104729 + 17);
            std::string myId, myKey;
            double best = 0;
            std::vector<double> local;
            uint64_t requests = 0, sends = 0;
            while (Clock::now() < end) {
                const uint64_t errorsBefore = stats.errors;
                if (int(rng() % 100) < o.sendPercent) {
                    best += double(rng() % 500) + 1;
                    json body = record(numbered("device", uint64_t(t)), best, rng);
                    // Now and then a new device joins: its first send creates a record.
                    if (myId.empty() || rng() % 10 == 0) {
                        auto r = call(*c, "POST", "/v1/classes/HiScore", &body, {}, stats, local);
                        if (r && r->contains("objectId") && r->contains("writeKey")) {
                            myId = (*r)["objectId"];
                            myKey = (*r)["writeKey"];
                            note("ack", myId, best);
                            ++sends;
                        }
                    } else {
                        note("try", myId, best);
                        auto r = call(*c, "PUT", "/v1/classes/HiScore/" + myId, &body,
                                      {{"X-Partyline-Write-Key", myKey}}, stats, local);
                        if (r) {
                            note("ack", myId, best);
                            ++sends;
                        }
                    }
                    ++requests;
                } else {
                    // A board open: own record, top 30, rank count, neighbour window.
                    if (!myId.empty()) {
                        json q = {{"where", {{{"field", "objectId"}, {"equalTo", myId}}}}};
                        call(*c, "POST", "/v1/classes/HiScore/find", &q, {}, stats, local);
                        ++requests;
                    }
                    json top = {{"order", {{"field", "score"}, {"direction", "descending"}}},
                                {"limit", 30}};
                    call(*c, "POST", "/v1/classes/HiScore/find", &top, {}, stats, local);
                    json cnt = {{"field", "score"}, {"greaterThan", best}};
                    auto n = call(*c, "POST", "/v1/classes/HiScore/count", &cnt, {}, stats, local);
                    const int64_t rank = n ? (*n)["count"].get<int64_t>() + 1 : 1;
                    json win = {{"order", {{"field", "score"}, {"direction", "descending"}}},
                                {"skip", std::max<int64_t>(0, rank - 6)},
                                {"limit", 10}};
                    call(*c, "POST", "/v1/classes/HiScore/find", &win, {}, stats, local);
                    requests += 3;
                }
                // While the server is down, do not spin on refused connections.
                if (stats.errors != errorsBefore)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            std::lock_guard lock(stats.mutex);
            stats.requests += requests;
            stats.sends += sends;
            stats.latencyUs.insert(stats.latencyUs.end(), local.begin(), local.end());
        });
    }
    for (auto& t : threads)
        t.join();
    auto& us = stats.latencyUs;
    std::sort(us.begin(), us.end());
    auto pct = [&](double q) { return us.empty() ? 0.0 : us[size_t(q * double(us.size() - 1))]; };
    std::printf("%llu requests in %d s (%.0f/s) over %d connections, %llu sends acknowledged, "
                "%llu errors; latency p50 %.0f us, p99 %.0f us, max %.0f us\n",
                (unsigned long long)stats.requests, o.seconds, double(stats.requests) / o.seconds,
                o.connections, (unsigned long long)stats.sends, (unsigned long long)stats.errors,
                pct(0.5), pct(0.99), us.empty() ? 0.0 : us.back());
    for (auto& [kind, n] : stats.errorKinds)
        std::printf("  errors: %llu x %s\n", (unsigned long long)n, kind.c_str());
    return stats.errors && !o.allowErrors ? 1 : 0;
}

int verify(const Options& o) {
    struct Expect {
        double acked = -1;
        std::optional<double> inFlight;
    };
    std::map<std::string, Expect> expect;
    for (const auto& file : o.acked) {
        std::ifstream in(file);
        std::string what, id, score;
        while (in >> what >> id >> score) {
            auto& e = expect[id];
            if (what == "ack") {
                e.acked = std::stod(score);
                e.inFlight.reset();
            } else {
                e.inFlight = std::stod(score);
            }
        }
    }
    auto c = connect(o);
    size_t ok = 0, missing = 0, inFlight = 0;
    for (auto& [id, e] : expect) {
        if (e.acked < 0) continue; // only ever tried, never acknowledged
        auto r = c->Get(("/v1/classes/HiScore/" + id).c_str());
        double stored = -1;
        if (r && r->status == 200) {
            auto j = json::parse(r->body, nullptr, false);
            if (!j.is_discarded()) stored = j["fields"]["score"].get<double>();
        }
        if (stored == e.acked)
            ++ok;
        else if (e.inFlight && stored == *e.inFlight)
            ++inFlight, ++ok;
        else {
            ++missing;
            std::printf("LOST: %s acknowledged %.17g, stored %.17g\n", id.c_str(), e.acked, stored);
        }
    }
    std::printf("verified %zu records: %zu hold their last acknowledged send (%zu hold the send "
                "that was in flight at the crash), %zu lost\n",
                ok + missing, ok, inFlight, missing);
    return missing ? 1 : 0;
}

} // namespace

int freePort() {
    httplib::Server probe;
    const int port = probe.bind_to_any_port("127.0.0.1");
    std::printf("%d\n", port);
    return port > 0 ? 0 : 1;
}

int health(int argc, char** argv) {
    if (argc != 4 || std::string(argv[2]) != "--url") return 2;
    httplib::Client c(argv[3]);
    c.set_connection_timeout(0, 300000);
    trustBenchCertificate(c);
    auto r = c.Get("/health");
    return r && r->status == 200 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "free-port") return freePort();
    if (argc >= 2 && std::string(argv[1]) == "health") return health(argc, argv);
    auto o = parse(argc, argv);
    if (!o) {
        std::fprintf(
            stderr,
            "usage: %s seed|run|verify|accounts|slowloris --url http://127.0.0.1:PORT --key KEY "
            "[--records N] [--connections C] [--seconds S] [--send-percent P] "
            "[--acked FILE] [--allow-errors]\n",
            argv[0]);
        return 2;
    }
    if (o->command == "seed") return seed(*o);
    if (o->command == "run") return run(*o);
    if (o->command == "verify") return verify(*o);
    if (o->command == "accounts") return accounts(*o);
    if (o->command == "slowloris") return slowloris(*o);
    std::fprintf(stderr, "unknown command %s\n", o->command.c_str());
    return 2;
}
