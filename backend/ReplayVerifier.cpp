#include "backend/ReplayVerifier.h"

#include "backend/ServiceErrors.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace backend {

namespace {

using eng::net::Error;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxOutput = 64 * 1024;
constexpr size_t kVersionAt = 5, kVersionChars = 16;

Error invalid(const std::string& why) {
    return errors::make(422, "replay_invalid", "The run's replay was refused: " + why);
}

// Writes the capsule to an unlinked temporary file the child reads as its standard input.
int capsuleFile(const std::string& capsule) {
    char path[] = "/tmp/partyline-capsule-XXXXXX";
    // Close-on-exec: a verification started meanwhile from another thread must not inherit it
    // (the child's own copy, its standard input, is made by dup2 and stays open).
    int fd = ::mkostemp(path, O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(path);
    size_t done = 0;
    while (done < capsule.size()) {
        ssize_t n = ::write(fd, capsule.data() + done, capsule.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += size_t(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::optional<double> number(const eng::net::Value& v) {
    if (auto i = v.integer()) return double(*i);
    if (auto d = v.number()) return *d;
    return std::nullopt;
}

} // namespace

eng::net::Result<std::unique_ptr<ReplayVerifier>>
ReplayVerifier::create(const VerifierSettings& s) {
    std::unique_ptr<ReplayVerifier> v(new ReplayVerifier(s));
    if (v->settings_.concurrency < 1) v->settings_.concurrency = 1;
    for (const std::string& program : s.programs) {
        // Asked without a capsule: its standard input is empty, "--version" alone answers.
        Outcome o = v->run(program + "\n--version", "");
        std::string version = o.out.substr(0, o.out.find('\n'));
        if (!o.ran || o.exitCode != 0 || version.size() != kVersionChars)
            return Error{0, "verifier",
                         "The verifier '" + program + "' does not name its version" +
                             (o.why.empty() ? "" : " (" + o.why + ")") + "."};
        v->byVersion_[version] = program;
    }
    return v;
}

std::vector<std::string> ReplayVerifier::versions() const {
    std::vector<std::string> out;
    for (auto& [version, program] : byVersion_)
        out.push_back(version);
    return out;
}

ReplayVerifier::Outcome ReplayVerifier::run(const std::string& commandLine,
                                            const std::string& capsule) {
    // "program\n--flag": the program and one argument, or the program reading "-".
    std::string program = commandLine, arg = "-";
    if (size_t nl = commandLine.find('\n'); nl != std::string::npos) {
        program = commandLine.substr(0, nl);
        arg = commandLine.substr(nl + 1);
    }
    Outcome o;
    int in = capsuleFile(capsule);
    int out[2];
    if (in < 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        if (in >= 0) ::close(in);
        o.why = "no room to start it";
        return o;
    }
    const rlim_t memory = rlim_t(settings_.memoryBytes);
    const rlim_t cpu = rlim_t(std::ceil(double(settings_.wallTime.count()) / 1000.0)) + 1;
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child: only calls that are safe between fork and exec.
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devnull >= 0) ::dup2(devnull, 2);
        if (memory > 0) {
            rlimit m{memory, memory};
            ::setrlimit(RLIMIT_AS, &m);
        }
        rlimit c{cpu, cpu};
        ::setrlimit(RLIMIT_CPU, &c);
        rlimit f{0, 0};
        ::setrlimit(RLIMIT_CORE, &f);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()),
                        nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    ::close(in);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        o.why = "it could not be started";
        return o;
    }
    const auto deadline = Clock::now() + settings_.wallTime;
    bool timedOut = false;
    char buf[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        int r = ::poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (o.out.size() < kMaxOutput) o.out.append(buf, size_t(n));
    }
    ::close(out[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        o.why = "it took longer than " + std::to_string(settings_.wallTime.count()) + " ms";
        return o;
    }
    if (WIFSIGNALED(status)) {
        o.why = "it stopped on signal " + std::to_string(WTERMSIG(status)) +
                " (a memory or time limit)";
        return o;
    }
    o.ran = true;
    o.exitCode = WEXITSTATUS(status);
    return o;
}

std::optional<Error> ReplayVerifier::check(const ClassSpec& cls, const eng::net::Fields& fields,
                                           const std::optional<std::string>& replay) {
    if (!replay) {
        if (!cls.replayRequired) return std::nullopt;
        return invalid("class \"" + cls.name +
                       "\" takes only records that carry their run's "
                       "replay.");
    }
    if (cls.replayChecks.empty()) return invalid("class \"" + cls.name + "\" takes no replay.");
    if (replay->size() < kVersionAt + kVersionChars || replay->compare(0, 4, "PLRC") != 0)
        return invalid("it is not a run capsule.");
    std::string version = replay->substr(kVersionAt, kVersionChars);
    auto program = byVersion_.find(version);
    if (program == byVersion_.end())
        return errors::make(422, "replay_unsupported_version",
                            "This service cannot replay runs of this game version; update the "
                            "game.");

    {
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, settings_.wallTime,
                             [&] { return running_ < settings_.concurrency; }))
            return errors::make(503, "verification_busy",
                                "Every replay check is busy; try again in a moment.");
        ++running_;
    }
    Outcome o = run(program->second, *replay);
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    freed_.notify_one();

    if (!o.ran) return invalid(o.why + ".");
    auto j = nlohmann::json::parse(o.out, nullptr, false);
    if (!j.is_object()) return invalid("the verifier gave no answer.");
    std::string result = j.value("result", "");
    if (result == "replay_unsupported_version")
        return errors::make(422, "replay_unsupported_version", j.value("message", ""));
    if (result != "ok") return invalid(j.value("message", "it could not be played."));
    if (!j.value("ended", false) || !j.value("digest_ok", false))
        return errors::make(422, "replay_mismatch",
                            "The run's replay does not end where its capsule says.");
    for (const ReplayCheck& c : cls.replayChecks) {
        auto f = fields.find(c.field);
        auto e = j.find(c.endState);
        std::optional<double> claimed = f == fields.end() ? std::nullopt : number(f->second);
        if (!claimed || e == j.end() || !e->is_number() || *claimed != e->get<double>())
            return errors::make(422, "replay_mismatch",
                                "The run's replay gives another \"" + c.field + "\" (" +
                                    (e != j.end() ? e->dump() : std::string("none")) +
                                    ") than the record claims.");
    }
    return std::nullopt;
}

} // namespace backend
