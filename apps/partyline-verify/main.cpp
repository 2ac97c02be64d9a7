// partyline-verify: plays a run's capsule headless, as fast as it can, and prints how the run
// ended, or why the capsule is refused. The online service runs it as a child process (it never
// links the game itself); see docs/RunCapsule.md and docs/operations.md.
//
//   partyline-verify [--allow-demo] FILE|-
//   partyline-verify --version          the simulation version it plays
//   partyline-verify --serve [--wall-ms N] [--memory-bytes N]
//                                       boots once, then checks the capsules a server sends on
//                                       its standard input (a Unix socket), each in a fresh child
//                                       under those limits (ForkServer.h, docs/RunCapsule.md)
//
// Prints one JSON object on standard output and exits with
//   0  the run replayed: {"result":"ok","mileage","stars","knockout","combo","characterid",
//      "frames","ended","digest_ok"}
//   3  refused: {"result":"replay_invalid","message"} (malformed, a demo, too long, a start
//      state no run begins from, an input the game cannot produce)
//   4  refused: {"result":"replay_unsupported_version","message"} (another build's capsule)
//   2  bad usage
#include "apps/partyline-verify/ForkServer.h"
#include "content/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/RunCapsule.h"
#include "engine/platform/Settings.h"
#include "game/run/RunCapsuleRecorder.h"
#include "game/state/GlobalController.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace {

using GC = GlobalController;

constexpr const char* kUsage = "Usage: partyline-verify [--allow-demo] FILE|-\n"
                               "       partyline-verify --version\n"
                               "       partyline-verify --serve [--wall-ms N] [--memory-bytes N]\n";

int refuse(const char* result, const std::string& message, int code) {
    nlohmann::json j;
    j["result"] = result;
    j["message"] = message;
    std::cout << j.dump() << std::endl;
    return code;
}

bool readAll(const std::string& path, std::vector<uint8_t>& out) {
    std::istreambuf_iterator<char> end;
    if (path == "-") {
        std::string s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
            s.append(buf, n);
            if (s.size() > eng::RunCapsule::kMaxBytes) break; // refused as too large below
        }
        out.assign(s.begin(), s.end());
        return true;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::string s;
    char buf[4096];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        s.append(buf, size_t(f.gcount()));
        if (s.size() > eng::RunCapsule::kMaxBytes) break;
    }
    out.assign(s.begin(), s.end());
    return true;
}

// A private, empty data folder for the replay's game, removed at exit: a verification writes
// nothing anywhere else and reads no one's progress.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "partyline-verify-XXXXXX");
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path = buf.data();
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Refusals that need no game: the capsule's format, its version, the demo's mark. Nothing when
// `capsule` may be played.
std::optional<int> refuseUnplayable(const std::vector<uint8_t>& bytes, bool allowDemo,
                                    std::optional<eng::RunCapsule>& capsule) {
    std::string error;
    capsule = eng::RunCapsule::decode(bytes, &error);
    if (!capsule) return refuse("replay_invalid", error, 3);
    if (capsule->version != eng::simulationVersion())
        return refuse("replay_unsupported_version",
                      "recorded by game version " + capsule->version + "; this verifier plays " +
                          eng::simulationVersion(),
                      4);
    if (capsule->demo && !allowDemo)
        return refuse("replay_invalid", "the demo's run: only a player's run is ranked", 3);
    return std::nullopt;
}

// The game, booted headless on `dataDir`, ready for a run scene. Quiet: the game's log goes
// nowhere unless asked for.
bool bootGame(const std::string& dataDir, std::string* error) {
    if (const char* log = std::getenv("PARTYLINE_VERIFY_LOG")) eng::Log::openFile(log);
    content::defineSettings();
    content::BootOptions boot;
    boot.headless = true;
    boot.dataDir = dataDir;
    return content::boot(boot, error);
}

// Plays a capsule on the booted game and prints how it ended.
int playBooted(const eng::RunCapsule& capsule) {
    std::string error;
    if (!RunCapsuleRecorder::replay(capsule, &error)) return refuse("replay_invalid", error, 3);

    auto inputs = eng::InputScript::parse(capsule.inputScript(), &error);
    if (!inputs) return refuse("replay_invalid", "an input the game cannot produce: " + error, 3);

    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.deterministic = true;
    cfg.firstScene = "MainGame";
    cfg.script = std::move(inputs);
    // One frame more than the run: its end is seen at the start of the next.
    cfg.frames = capsule.frames + 2;
    eng::App app(cfg);
    content::attach(app);
    app.setStopCondition([] { return RunCapsuleRecorder::replayEndedAfter().has_value(); });
    if (!app.start(&error)) return refuse("replay_invalid", error, 1);
    while (app.frame()) {
    }
    auto ended = RunCapsuleRecorder::replayEndedAfter();
    nlohmann::json j;
    j["result"] = "ok";
    j["mileage"] = GC::gettotalmileage;
    j["stars"] = GC::getstarcnt;
    j["knockout"] = GC::nowknockout;
    j["combo"] = GC::bestcombo;
    j["characterid"] = GC::selectedplayerid;
    j["frames"] = ended ? *ended : app.frameIndex();
    j["ended"] = ended.has_value() && *ended == capsule.frames;
    j["digest_ok"] =
        ended.has_value() && RunCapsuleRecorder::replayEndDigest() == capsule.endDigest;
    std::cout << j.dump() << std::endl;
    return 0;
}

// --serve: boots once, then plays each capsule the server sends in a child of its own
// (ForkServer.h). A child's data folder is its own, under the parent's, removed once the child is
// gone: nothing one check writes reaches the next.
int serve(const std::vector<std::string>& args) {
    verifyserve::Limits limits;
    limits.maxCapsuleBytes = eng::RunCapsule::kMaxBytes;
    std::string error;
    if (!verifyserve::parseLimits(args, 2, &limits, &error)) {
        std::fprintf(stderr, "partyline-verify: --serve: %s\n", error.c_str());
        return 2;
    }
    ScratchFolder scratch;
    if (scratch.path.empty()) return 1;
    if (!bootGame(scratch.path, &error)) {
        std::fprintf(stderr, "partyline-verify: %s\n", error.c_str());
        return 1;
    }
    const std::string root = scratch.path;
    auto childFolder = [root](pid_t pid) { return root + "/check-" + std::to_string(pid); };
    auto play = [&](const std::vector<uint8_t>& bytes) {
        std::optional<eng::RunCapsule> capsule;
        if (auto refused = refuseUnplayable(bytes, false, capsule)) return *refused;
        // Made by the game's first write, if any: a run normally writes nothing.
        eng::FileArea::setDirectory(childFolder(::getpid()));
        return playBooted(*capsule);
    };
    auto reaped = [&](pid_t pid) {
        std::error_code ec;
        std::filesystem::remove_all(childFolder(pid), ec);
    };
    int code = verifyserve::serve(0, limits, std::string("ready ") + eng::simulationVersion(), play,
                                  reaped);
    content::shutdown();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() >= 2 && args[1] == "--serve") return serve(args);
    bool allowDemo = false;
    std::string path;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--allow-demo")
            allowDemo = true;
        else if (a == "--version") {
            std::cout << eng::simulationVersion() << "\n";
            return 0;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (path.empty())
            path = a;
        else {
            std::fprintf(stderr, "partyline-verify: unexpected '%s'\n", a.c_str());
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!readAll(path, bytes)) {
        std::fprintf(stderr, "partyline-verify: cannot read '%s'\n", path.c_str());
        return 2;
    }
    std::optional<eng::RunCapsule> capsule;
    if (auto refused = refuseUnplayable(bytes, allowDemo, capsule)) return *refused;

    ScratchFolder scratch;
    if (scratch.path.empty()) return refuse("replay_invalid", "no scratch folder", 1);
    std::string error;
    if (!bootGame(scratch.path, &error)) return refuse("replay_invalid", error, 1);
    int code = playBooted(*capsule);
    content::shutdown();
    return code;
}
