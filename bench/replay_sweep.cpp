// The replay check from end to end, over many runs: the autopilot plays a player's run for each
// seed (partyline --autopilot, from the home screen, the capsule a player's), the game's own
// client (HttpBackendClient) sends each run's score with its capsule to a real partyline-server
// process started with --verifiers, and then sends each forgery of that run a cheater could make.
// Every honest run must be stored with every field as claimed; every forgery must be refused with
// its code; the board must hold the honest records only. Prints one table; exit code 1 on any
// miss.
//
//   bench_replay_sweep [--first N] [--last N] [--jobs N] [--verify-memory-mb N]
//                      [--game PATH] [--verify PATH] [--server PATH]
//
// Defaults: seeds 1..200, 4 at once, the programs of this build. It is long (minutes), so it is a
// benchmark-style program rather than a test; ctest runs it on two seeds.
#include "engine/net/HttpBackendClient.h"
#include "engine/platform/Deflate.h"
#include "engine/platform/RunCapsule.h"
#include "game/state/GlobalController.h"
#include "game/state/RunStartState.h"
#include "tests/support/ServiceProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using eng::CapsuleEvent;
using eng::RunCapsule;
using eng::net::Record;
using eng::net::Result;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Paths {
    std::string game = PARTYLINE_BIN;
    std::string verify = PARTYLINE_VERIFY_BIN;
    std::string server = PARTYLINE_SERVER_BIN;
};

/// Runs `program` with `args`, its standard output into `out` and its standard error into `err`
/// (files; empty: /dev/null); the exit status, or -1 when it could not run.
int runChild(const std::string& program, const std::vector<std::string>& args,
             const std::string& out, const std::string& err) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        auto redirect = [](const std::string& path, int fd) {
            FILE* f = std::fopen(path.empty() ? "/dev/null" : path.c_str(), "w");
            if (f) ::dup2(::fileno(f), fd);
        };
        redirect(out, 1);
        redirect(err, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        std::_Exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

/// The wall time of one check: a capsule that never ends is stopped after it.
constexpr int kVerifySeconds = 5;

/// partyline-server with verification on, as a child process.
testsupport::ServiceProcess startServer(const Paths& paths, const std::string& dir,
                                        const std::string& key, int checks, int memoryMb) {
    // The key from the environment, as deployment gives it (not on the command line).
    return testsupport::ServiceProcess(
        paths.server,
        {"--database", dir + "/board.sqlite", "--verifiers", paths.verify, "--verify-concurrency",
         std::to_string(checks), "--verify-memory-mb", std::to_string(memoryMb), "--verify-seconds",
         std::to_string(kVerifySeconds),
         // Every save of the sweep comes from one address, far faster than a player's.
         "--rate-limit", "0", "--request-log", "off", "--sqlite-sync", "normal",
         "--password-hashing", "test-only-fast"},
        dir + "/server.log", {{"PARTYLINE_APP_KEY", key}});
}

/// One player's run: its capsule (as bytes and decoded) and the score it ended with.
struct Run {
    int seed = 0;
    std::string bytes;
    std::optional<RunCapsule> capsule;
    double mileage = 0;
    int64_t character = 0, knockout = 0, combo = 0;
    std::string problem; // why the run could not be played or read
};

Run playRun(const Paths& paths, const std::string& dir, int seed) {
    Run r;
    r.seed = seed;
    const std::string s = std::to_string(seed);
    const std::string cap = dir + "/" + s + ".cap", state = dir + "/" + s + ".json";
    int code = runChild(paths.game,
                        {"--headless", "--autopilot", "--seed", s, "--data-dir", dir + "/data" + s,
                         "--capsule", cap, "--dump-state", state},
                        "", dir + "/" + s + ".err");
    std::error_code ec;
    std::filesystem::remove_all(dir + "/data" + s, ec);
    if (code != 0) {
        r.problem = "the game exited with " + std::to_string(code);
        return r;
    }
    json j = json::parse(slurp(state), nullptr, false);
    if (!j.is_object() || j.value("scene", "") != "RankingBoard") {
        r.problem = "the run did not reach the result screen";
        return r;
    }
    r.mileage = j.at("gettotalmileage").get<double>();
    r.character = j.at("selectedplayerid").get<int64_t>();
    r.knockout = j.at("nowknockout").get<int64_t>();
    r.combo = j.at("bestcombo").get<int64_t>();
    r.bytes = slurp(cap);
    std::string error;
    r.capsule = RunCapsule::decode(std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()), &error);
    if (!r.capsule)
        r.problem = "its capsule does not read: " + error;
    else if (r.capsule->demo)
        r.problem = "its capsule is marked as the demo's";
    return r;
}

Record claimOf(const Run& run) {
    Record r("HiScore");
    r.set("name", "Sweep" + std::to_string(run.seed));
    r.set("score", run.mileage);
    r.set("characterid", run.character);
    r.set("knockout", run.knockout);
    r.set("combo", run.combo);
    r.replay = run.bytes;
    return r;
}

std::string bytesOf(const RunCapsule& c) {
    std::vector<uint8_t> b = c.encode();
    return std::string(b.begin(), b.end());
}

/// A lone jump, of the run's second half where there is one: a first jump from the ground (no press
/// in the second before) that is not doubled soon after.
size_t loneJump(const RunCapsule& c) {
    size_t n = c.events.size();
    auto isJump = [](const CapsuleEvent& e) {
        return e.kind == CapsuleEvent::Kind::Key && e.name == "N";
    };
    // The second half first, then the first.
    for (size_t j = 0; j < n; ++j) {
        const size_t i = (n / 2 + j) % n;
        if (!isJump(c.events[i])) continue;
        bool lone = true;
        for (size_t k = 0; k < n && lone; ++k)
            if (k != i && isJump(c.events[k]) && c.events[k].frame >= c.events[i].frame - 60 &&
                c.events[k].frame <= c.events[i].frame + 20)
                lone = false;
        if (lone) return i;
    }
    return n;
}

void sortByFrame(RunCapsule& c) {
    std::stable_sort(
        c.events.begin(), c.events.end(),
        [](const CapsuleEvent& a, const CapsuleEvent& b) { return a.frame < b.frame; });
}

void insertSorted(RunCapsule& c, CapsuleEvent e) {
    auto at = std::upper_bound(
        c.events.begin(), c.events.end(), e,
        [](const CapsuleEvent& a, const CapsuleEvent& b) { return a.frame < b.frame; });
    c.events.insert(at, std::move(e));
}

struct Forgery {
    const char* name;
    const char* code; // the refusal expected
    /// A changed input may give the very same run: a press moved within the time between two
    /// physics steps (50 a second, under 60 frames a second) takes off in the same step. Such a
    /// save is counted as "the same run" once a replay shows it (its path digest is the honest
    /// run's), not as a forgery let through.
    bool mayBeTheSameRun;
    /// Makes the forged save from the run (and another run, for the splice); false when the run
    /// gives no such forgery (counted apart, never as refused).
    std::function<bool(const Run& run, const Run& other, Record& save)> make;
};

std::vector<Forgery> forgeries() {
    auto changed = [](const Run& run, Record& save, const std::function<bool(RunCapsule&)>& f) {
        RunCapsule c = *run.capsule;
        if (!f(c)) return false;
        save.replay = bytesOf(c);
        return true;
    };
    return {
        {"claimed mileage + 1", "replay_mismatch", false,
         [](const Run& run, const Run&, Record& s) {
             s.set("score", run.mileage + 1);
             return true;
         }},
        {"claimed knock-outs + 1", "replay_mismatch", false,
         [](const Run& run, const Run&, Record& s) {
             s.set("knockout", run.knockout + 1);
             return true;
         }},
        {"another character claimed", "replay_mismatch", false,
         [](const Run& run, const Run&, Record& s) {
             s.set("characterid", int64_t(run.character == 0 ? 1 : 0));
             return true;
         }},
        {"a jump moved a frame later", "replay_mismatch", true,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 size_t i = loneJump(c);
                 if (i >= c.events.size()) return false;
                 c.events[i].frame += 1;
                 sortByFrame(c);
                 return true;
             });
         }},
        {"a jump moved a frame earlier", "replay_mismatch", true,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 size_t i = loneJump(c);
                 if (i >= c.events.size()) return false;
                 c.events[i].frame -= 1;
                 sortByFrame(c);
                 return true;
             });
         }},
        {"the start of play moved a frame later", "replay_mismatch", true,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 // Play starts at the first attack after the double jump: the run's first M.
                 for (size_t i = 0; i < c.events.size(); ++i)
                     if (c.events[i].name == "M") {
                         c.events[i].frame += 1;
                         sortByFrame(c);
                         return true;
                     }
                 return false;
             });
         }},
        {"one input added (a second jump)", "replay_mismatch", true,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 size_t i = loneJump(c);
                 if (i >= c.events.size()) return false;
                 // A second press soon after a lone jump's take-off: a double jump at once.
                 insertSorted(c, {c.events[i].frame + 4, CapsuleEvent::Kind::Key, "N"});
                 return true;
             });
         }},
        {"the seed changed", "replay_mismatch", false,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 c.seed ^= 1;
                 return true;
             });
         }},
        {"the start state changed (more roster)", "replay_mismatch", false,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 // The game state is one per process: one forger at a time goes through it.
                 static std::mutex stateMutex;
                 std::lock_guard<std::mutex> lock(stateMutex);
                 std::string error;
                 if (!RunStartState::restore(c.startState, &error)) return false;
                 using GC = GlobalController;
                 // Every character of the roster open, as a forger would claim to have them.
                 for (int k = 0; k < GC::CHARANUM_COUNT - 2; ++k)
                     GC::characterlevel[size_t(k)] = std::max(GC::characterlevel[size_t(k)], 1);
                 GC::checkOpenCharacterNum();
                 std::vector<uint8_t> more = RunStartState::capture();
                 if (more == c.startState) return false;
                 c.startState = std::move(more);
                 return true;
             });
         }},
        {"truncated", "replay_invalid", false,
         [](const Run& run, const Run&, Record& s) {
             s.replay = run.bytes.substr(0, run.bytes.size() * 2 / 3);
             return true;
         }},
        {"two runs spliced", "replay_mismatch", false,
         [](const Run& run, const Run& other, Record& s) {
             if (!other.capsule || other.seed == run.seed) return false;
             // This run's start and first half, the other's second half and end, the other's
             // score claimed.
             RunCapsule c = *run.capsule;
             const int64_t half = c.frames / 2;
             std::erase_if(c.events, [&](const CapsuleEvent& e) { return e.frame >= half; });
             for (const CapsuleEvent& e : other.capsule->events)
                 if (e.frame >= half) c.events.push_back(e);
             c.frames = std::max(other.capsule->frames, half + 1);
             c.endDigest = other.capsule->endDigest;
             s = claimOf(other);
             s.set("name", "Sweep" + std::to_string(run.seed));
             s.replay = bytesOf(c);
             return true;
         }},
        {"the clock changed (frames are fixed steps)", "replay_mismatch", false,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 // The only timing a capsule holds: the physics time carried into the run's
                 // first frame. A capsule has no frame times to fake: every frame is 1/60 s.
                 c.startAccumulator += 0.5 / 60.0;
                 return true;
             });
         }},
        {"another version", "replay_unsupported_version", false,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 c.version = "00000000deadbeef";
                 return true;
             });
         }},
        {"the demo's mark", "replay_invalid", false,
         [changed](const Run& run, const Run&, Record& s) {
             return changed(run, s, [](RunCapsule& c) {
                 c.demo = true;
                 return true;
             });
         }},
    };
}

struct Tally {
    int sent = 0, refused = 0, rightCode = 0, sameRun = 0, notMade = 0;
    std::map<std::string, int> otherCodes; // refused (or stored) with another outcome
    std::vector<int> stored;               // seeds whose forgery was stored
};

bool sameFields(const Record& sent, const Record& back) {
    for (const char* f : {"name", "score", "characterid", "knockout", "combo"}) {
        const eng::net::Value* a = sent.get(f);
        const eng::net::Value* b = back.get(f);
        if (!a || !b || a->toText() != b->toText()) return false;
    }
    return true;
}

/// partyline-verify's verdict on `capsule`, as its JSON line.
std::string verdict(const Paths& paths, const std::string& file, const std::string& capsule) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << capsule;
    runChild(paths.verify, {file}, file + ".out", "");
    return slurp(file + ".out");
}

/// True when the changed capsule replays to the very run of the honest one: the same end, and
/// every member of the party at the same place at every frame (the path digest the honest run
/// recorded).
bool replaysAlike(const Paths& paths, const std::string& dir, const Run& run,
                  const std::string& changed) {
    const std::string base = dir + "/alike" + std::to_string(run.seed);
    std::string honest = verdict(paths, base + ".honest", run.bytes);
    std::string other = verdict(paths, base + ".changed", changed);
    return honest == other && honest.find("\"digest_ok\":true") != std::string::npos;
}

template <class R, class Start>
std::optional<R> await(eng::net::BackendClient& client, Start start) {
    std::optional<R> out;
    start([&](R r) { out.emplace(std::move(r)); });
    const auto end = Clock::now() + std::chrono::minutes(5);
    while (!out && Clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out;
}

// ---- Hostile capsules, sent while others play and read --------------------------------------

/// A capsule's head and `plain` as its compressed body: what a hand-made capsule looks like.
std::string wrapped(const std::string& version, const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> packed;
    eng::Deflate::compress(plain, packed, nullptr);
    std::string out = "PLRC\x01" + version;
    out.append(packed.begin(), packed.end());
    return out;
}

/// A well-formed body up to its length, which claims `frames` (a varint past any limit).
std::string claimingFrames(const std::string& version, uint64_t frames) {
    std::vector<uint8_t> plain;
    plain.push_back(0);              // flags: a player's
    plain.insert(plain.end(), 8, 0); // seed
    plain.insert(plain.end(), 8, 0); // start time
    plain.push_back(0);              // start frame count
    plain.insert(plain.end(), 8, 0); // accumulator
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    for (int i = 0; i < 8; ++i)
        plain.push_back(i < 4 ? uint8_t(one >> (8 * i)) : 0);
    plain.push_back(0);  // no start state
    plain.push_back(0);  // no inputs
    uint64_t v = frames; // LEB128
    for (; v >= 0x80; v >>= 7)
        plain.push_back(uint8_t((v & 0x7f) | 0x80));
    plain.push_back(uint8_t(v));
    plain.insert(plain.end(), 8, 0); // digest
    return wrapped(version, plain);
}

struct Hostile {
    const char* name;
    std::string capsule;
    const char* code;
};

int parseInt(const char* s, int fallback) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    return end && *end == 0 && v >= 0 ? int(v) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    Paths paths;
    int first = 1, last = 200, jobs = 4, memoryMb = 1024;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--first")
            first = parseInt(v, first);
        else if (a == "--last")
            last = parseInt(v, last);
        else if (a == "--jobs")
            jobs = std::max(1, parseInt(v, jobs));
        else if (a == "--verify-memory-mb")
            memoryMb = parseInt(v, memoryMb);
        else if (a == "--game")
            paths.game = v;
        else if (a == "--verify")
            paths.verify = v;
        else if (a == "--server")
            paths.server = v;
        else {
            std::fprintf(stderr, "bench_replay_sweep: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    if (argc % 2 == 0 || last < first) {
        std::fprintf(stderr, "usage: bench_replay_sweep [--first N] [--last N] [--jobs N] "
                             "[--verify-memory-mb N] [--game P] [--verify P] [--server P]\n");
        return 2;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "replay-sweep-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "bench_replay_sweep: no temporary folder\n");
        return 1;
    }
    const std::string dir = tmpl;
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};

    // Copies of the programs: a rebuild while the sweep runs does not change what it measures.
    std::filesystem::create_directories(dir + "/bin");
    for (std::string* program : {&paths.game, &paths.verify, &paths.server}) {
        std::string copy = dir + "/bin/" + std::filesystem::path(*program).filename().string();
        std::error_code ec;
        std::filesystem::copy_file(*program, copy, ec);
        if (ec) {
            std::fprintf(stderr, "bench_replay_sweep: cannot copy %s: %s\n", program->c_str(),
                         ec.message().c_str());
            return 1;
        }
        *program = copy;
    }

    const auto started = Clock::now();
    // 1. The runs, each in a fresh data folder of a player of its own.
    const int count = last - first + 1;
    std::vector<Run> runs(static_cast<size_t>(count));
    {
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < jobs; ++w)
            workers.emplace_back([&] {
                for (int i; (i = next++) < count;)
                    runs[size_t(i)] = playRun(paths, dir, first + i);
            });
        for (auto& t : workers)
            t.join();
    }
    const double playSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    int failed = 0;
    for (const Run& r : runs)
        if (!r.problem.empty()) {
            std::printf("seed %d: %s\n", r.seed, r.problem.c_str());
            ++failed;
        }
    if (failed) return 1;

    // 2. The service, and every save through the game's client.
    const std::string key = "replay-sweep-key-0123456789abcdef";
    testsupport::ServiceProcess server = startServer(paths, dir, key, jobs, memoryMb);
    if (!server.healthy()) {
        std::printf("partyline-server did not start:\n%s\n", slurp(dir + "/server.log").c_str());
        return 1;
    }
    const auto sendStart = Clock::now();
    const std::vector<Forgery> kinds = forgeries();
    std::vector<Tally> tallies(kinds.size());
    int honestStored = 0, honestEqual = 0;
    std::vector<std::string> honestProblems;
    std::mutex mutex;
    {
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < jobs; ++w)
            workers.emplace_back([&, w] {
                eng::net::HttpClientSettings cs;
                cs.serviceAddress = server.address();
                cs.appKey = key;
                cs.files.dataDir = dir + "/client" + std::to_string(w);
                std::error_code ec;
                std::filesystem::create_directories(cs.files.dataDir, ec);
                cs.timeout = std::chrono::seconds(120);
                eng::net::HttpBackendClient client(cs);
                // Sent once, as the game does: a save that gets no answer is a fault shown.
                auto send = [&](const Record& r) {
                    return await<Result<Record>>(client, [&](auto done) { client.save(r, done); });
                };
                for (int i; (i = next++) < count;) {
                    const Run& run = runs[size_t(i)];
                    const Run& other = runs[size_t((i + 1) % count)];
                    Record honest = claimOf(run);
                    auto out = send(honest);
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        if (out && out->ok()) {
                            ++honestStored;
                            if (sameFields(honest, out->value()))
                                ++honestEqual;
                            else
                                honestProblems.push_back("seed " + std::to_string(run.seed) +
                                                         ": stored with other fields");
                        } else {
                            honestProblems.push_back(
                                "seed " + std::to_string(run.seed) + ": " +
                                (out ? out->error().code + " " + out->error().message
                                     : std::string("no answer")));
                        }
                    }
                    for (size_t k = 0; k < kinds.size(); ++k) {
                        Record forged = claimOf(run);
                        bool made = kinds[k].make(run, other, forged);
                        std::optional<Result<Record>> answer;
                        if (made) answer = send(forged);
                        bool sameRun = false;
                        if (answer && answer->ok() && kinds[k].mayBeTheSameRun)
                            sameRun = replaysAlike(paths, dir, run, *forged.replay);
                        std::lock_guard<std::mutex> lock(mutex);
                        Tally& t = tallies[k];
                        if (!made) {
                            ++t.notMade;
                            continue;
                        }
                        ++t.sent;
                        std::string code = !answer        ? "no answer"
                                           : answer->ok() ? "stored"
                                                          : answer->error().code;
                        if (answer && !answer->ok() && answer->error().status != 0) ++t.refused;
                        if (code == kinds[k].code)
                            ++t.rightCode;
                        else if (sameRun)
                            ++t.sameRun;
                        else
                            ++t.otherCodes[code];
                        if (answer && answer->ok() && !sameRun) t.stored.push_back(run.seed);
                    }
                }
            });
        for (auto& t : workers)
            t.join();
    }
    const double sendSeconds = std::chrono::duration<double>(Clock::now() - sendStart).count();

    // 3. What the board holds: the honest records, nothing else.
    int64_t onBoard = -1;
    {
        eng::net::HttpClientSettings cs;
        cs.serviceAddress = server.address();
        cs.appKey = key;
        cs.files.dataDir = dir + "/reader";
        std::error_code ec;
        std::filesystem::create_directories(cs.files.dataDir, ec);
        eng::net::HttpBackendClient client(cs);
        eng::net::CountQuery q{"HiScore", "score", eng::net::Value(-1.0)};
        auto n = await<Result<int64_t>>(client, [&](auto done) { client.count(q, done); });
        if (n && n->ok()) onBoard = n->value();
    }

    // 4. Hostile capsules, all at once, while the board is read and honest runs are sent: each
    // is refused within the check's limits, and the others are served meanwhile.
    const std::string version = runs[0].capsule->version;
    std::vector<Hostile> hostile;
    for (int i = 0; i < 3; ++i)
        hostile.push_back(
            {"claims 10^9 frames", claimingFrames(version, 1000000000ull), "replay_invalid"});
    for (int i = 0; i < 3; ++i)
        hostile.push_back({"inflates past any capsule (8 MiB of zeros)",
                           wrapped(version, std::vector<uint8_t>(size_t(8) << 20, 0)),
                           "replay_invalid"});
    for (int i = 0; i < 2; ++i) {
        RunCapsule c = *runs[0].capsule;
        c.events = {{30, CapsuleEvent::Kind::Tap, "onPauseButtonPressed"}};
        c.frames = RunCapsule::kMaxFrames;
        // Paused frames are cheap: the replay plays the claimed hour to its end, where the run
        // has not ended.
        hostile.push_back({"never ends (paused, claims an hour)", bytesOf(c), "replay_mismatch"});
    }
    struct HostileOutcome {
        std::string code;
        double seconds = 0;
    };
    std::vector<HostileOutcome> hostileOut(hostile.size());
    std::atomic<int> hostileLeft{int(hostile.size())};
    int reads = 0, readFailures = 0, loadSaves = 0, loadStored = 0;
    double slowestRead = 0, slowestSave = 0;
    std::map<std::string, int> loadSaveCodes;
    {
        auto clientFor = [&](const std::string& name) {
            eng::net::HttpClientSettings cs;
            cs.serviceAddress = server.address();
            cs.appKey = key;
            cs.files.dataDir = dir + "/" + name;
            cs.timeout = std::chrono::seconds(120);
            std::error_code ec;
            std::filesystem::create_directories(cs.files.dataDir, ec);
            return std::make_unique<eng::net::HttpBackendClient>(cs);
        };
        std::vector<std::thread> threads;
        for (size_t h = 0; h < hostile.size(); ++h)
            threads.emplace_back([&, h] {
                auto client = clientFor("hostile" + std::to_string(h));
                Record r = claimOf(runs[0]);
                r.replay = hostile[h].capsule;
                const auto t0 = Clock::now();
                auto out = await<Result<Record>>(
                    *client, [&](auto done) { client->save(std::move(r), done); });
                hostileOut[h].seconds = std::chrono::duration<double>(Clock::now() - t0).count();
                hostileOut[h].code = !out ? "no answer" : out->ok() ? "stored" : out->error().code;
                --hostileLeft;
            });
        threads.emplace_back([&] {
            auto client = clientFor("loadreader");
            while (hostileLeft > 0) {
                eng::net::FindQuery q("HiScore");
                const auto t0 = Clock::now();
                auto out = await<Result<std::vector<Record>>>(
                    *client, [&](auto done) { client->find(q.setLimit(10), done); });
                slowestRead =
                    std::max(slowestRead, std::chrono::duration<double>(Clock::now() - t0).count());
                ++reads;
                if (!out || !out->ok() || out->value().empty()) ++readFailures;
            }
        });
        threads.emplace_back([&] {
            auto client = clientFor("loadsaver");
            for (int i = 0; hostileLeft > 0; ++i) {
                Record r = claimOf(runs[size_t(i % count)]);
                const auto t0 = Clock::now();
                auto out = await<Result<Record>>(
                    *client, [&](auto done) { client->save(std::move(r), done); });
                slowestSave =
                    std::max(slowestSave, std::chrono::duration<double>(Clock::now() - t0).count());
                ++loadSaves;
                if (out && out->ok())
                    ++loadStored;
                else
                    ++loadSaveCodes[out ? out->error().code : "no answer"];
            }
        });
        for (auto& t : threads)
            t.join();
    }

    int sameRuns = 0;
    for (const Tally& t : tallies)
        sameRuns += t.sameRun;
    bool ok = honestStored == count && honestEqual == count && onBoard == count + sameRuns;
    std::printf("replay sweep: seeds %d..%d, each a player's run by the autopilot (partyline "
                "--autopilot), sent through the game's client to partyline-server --verifiers\n",
                first, last);
    std::printf("runs played in %.1f s, saves sent in %.1f s (%d at once)\n\n", playSeconds,
                sendSeconds, jobs);
    std::printf("%-44s %5s %8s %11s %9s  %s\n", "save", "sent", "refused", "right code", "same run",
                "expected");
    std::printf("%-44s %5d %8d %11s %9s  stored, every field equal: %d\n", "honest run", count,
                count - honestStored, "-", "-", honestEqual);
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Tally& t = tallies[k];
        std::printf("%-44s %5d %8d %11d %9d  %s", kinds[k].name, t.sent, t.refused, t.rightCode,
                    t.sameRun, kinds[k].code);
        if (t.notMade) std::printf("  (%d runs give no such forgery)", t.notMade);
        for (const auto& [code, n] : t.otherCodes)
            std::printf("  [%d %s]", n, code.c_str());
        if (!t.stored.empty()) {
            std::printf("  stored for seeds:");
            for (int s : t.stored)
                std::printf(" %d", s);
        }
        std::printf("\n");
        if (t.rightCode + t.sameRun != t.sent || t.notMade) ok = false;
    }
    std::printf("(same run: the changed inputs replay to the honest run itself, every party "
                "member at the same place at every frame: a press moved within one physics step "
                "takes off in the same step, so there is nothing to refuse)\n");
    std::printf("\nrecords on the board: %lld (the honest runs: %d, and the same runs once "
                "more: %d)\n",
                static_cast<long long>(onBoard), count, sameRuns);
    for (const std::string& p : honestProblems)
        std::printf("honest %s\n", p.c_str());

    std::printf("\nhostile saves, %zu at once (check limit %d s), while the board is read and "
                "honest runs are sent:\n",
                hostile.size(), kVerifySeconds);
    for (size_t h = 0; h < hostile.size(); ++h) {
        bool right =
            hostileOut[h].code == hostile[h].code && hostileOut[h].seconds < kVerifySeconds + 5;
        if (!right) ok = false;
        std::printf("  %-44s %-22s in %6.2f s%s\n", hostile[h].name, hostileOut[h].code.c_str(),
                    hostileOut[h].seconds, right ? "" : "  MISSED");
    }
    std::printf("  meanwhile: %d board reads answered, %d failed (slowest %.2f s); %d honest "
                "saves, %d stored (slowest %.2f s)",
                reads - readFailures, readFailures, slowestRead, loadSaves, loadStored,
                slowestSave);
    for (const auto& [code, n] : loadSaveCodes)
        std::printf(" [%d %s]", n, code.c_str());
    std::printf("\n");
    if (readFailures || reads == 0 || loadSaves == 0 || loadStored != loadSaves) ok = false;
    std::printf("%s\n", ok ? "every honest run stored, every forgery refused with its code"
                           : "MISSED: see above");
    return ok ? 0 : 1;
}
