/*
 * Checks a record's claims by having an external verifier program play the run capsule sent with
 * it and comparing the end state. ReplayVerifier::create asks each program for its version, and
 * check picks the program by the version inside the capsule, waits for a free slot and collects an
 * Outcome. That Outcome comes from a booted process, handed the capsule over a socket, or from
 * run, which starts the program afresh when runBooted returns false. mutex_ and freed_ guard the
 * count of running checks, while each Booted has its own mutex for its process; neither is held
 * while a check's answer is read.
 */
#include "backend/ReplayVerifier.h"

#include "backend/ServiceErrors.h"
#include "backend/ServiceLog.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace backend {

namespace {

using eng::net::Error;
using Clock = std::chrono::steady_clock;

// Output past this is still read but dropped, so the writer does not block on a full pipe.
constexpr size_t kMaxOutput = 64 * 1024;
// The version follows the four characters "PLRC" and one byte that check does not look at, so a
// capsule needs at least 5 + 16 = 21 bytes.
constexpr size_t kVersionAt = 5, kVersionChars = 16;

// `why` brings its own full stop; Outcome::why has none, so check adds it.
Error invalid(const std::string& why) {
    return errors::make(422, "replay_invalid", "The run's replay was refused: " + why);
}

// A booted verifier that answers nothing for this long past the wall time is taken for hung.
constexpr auto kGrace = std::chrono::seconds(2);
// A booted verifier has this long (or the wall time, if longer) to load and boot.
constexpr auto kBootTime = std::chrono::milliseconds(10000);
// A booted verifier that could not be started again is tried again after this long; checks
// start the program afresh meanwhile.
constexpr auto kRetry = std::chrono::seconds(10);
// How a booted verifier's parent says a check's child ended: the last line of the answer.
constexpr std::string_view kEnding = "\nverifier: ";

// A write may take only part of the bytes, so this goes on from where the last one stopped. Empty
// input succeeds without a write, which the version query relies on.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The capsule in an anonymous file the check reads from its start: in memory where the system
// has such files, else an unlinked temporary file. Close-on-exec: a verification started
// meanwhile from another thread must not inherit it (the child's own copy is made by dup2).
int capsuleFile(const std::string& capsule) {
    int fd = ::memfd_create("partyline-capsule", MFD_CLOEXEC);
    if (fd < 0) {
        char path[] = "/tmp/partyline-capsule-XXXXXX";
        fd = ::mkostemp(path, O_CLOEXEC);
        if (fd < 0) return -1;
        ::unlink(path);
    }
    // Writing leaves the offset at the end, and a descriptor made by dup2 or passed over a socket
    // shares that offset. Without the rewind below the reader would find nothing.
    if (!writeAll(fd, capsule)) {
        ::close(fd);
        return -1;
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// Reads `fd` to its end or the deadline; false at the deadline. Keeps at most kMaxOutput bytes
// in `out` and the last bytes read in `tail`, where a booted verifier's ending line is.
bool readUntil(int fd, Clock::time_point deadline, std::string& out, std::string* tail) {
    char buf[4096];
    for (;;) {
        // Worked out anew each round, so interrupted or empty polls do not push the deadline back.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of at most a second keeps the value within an int; a slice without
        // data just goes round to the deadline test.
        int r = ::poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // A read error counts as the end too; callers judge the answer by how the process ended or
        // by its ending line.
        if (n <= 0) return true;
        if (out.size() < kMaxOutput) out.append(buf, size_t(n));
        if (tail) {
            tail->append(buf, size_t(n));
            // Holding 250 bytes and reading 100 makes 350, so the first 94 go. The ending comes
            // last, so it is here even when `out` has stopped growing.
            if (tail->size() > 256) tail->erase(0, tail->size() - 256);
        }
    }
}

// Hands a check to a booted verifier: one byte carrying the capsule and the answer's write end.
bool sendCheck(int control, int capsule, int answer) {
    // On a stream socket descriptors must travel with at least one byte of ordinary data.
    char byte = 'V';
    iovec iov{&byte, 1};
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int) * 2)];
    std::memset(space, 0, sizeof space);
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = space;
    msg.msg_controllen = sizeof space;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * 2);
    // The receiver gets them in this order: the capsule to read, then the pipe to answer on.
    int fds[2] = {capsule, answer};
    std::memcpy(CMSG_DATA(c), fds, sizeof fds);
    // MSG_NOSIGNAL turns a vanished verifier into an error return; otherwise SIGPIPE could end the
    // whole server. Success means only that the byte was queued, not that the check has begun.
    ssize_t n;
    do
        n = ::sendmsg(control, &msg, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n == 1;
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return "it ended on signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "it exited with " + std::to_string(WEXITSTATUS(status));
    return "it ended";
}

// Integers become doubles so that a claimed 1200 equals a verifier's 1200.0. A value that is
// neither kind gives none, which check treats as a mismatch.
std::optional<double> number(const eng::net::Value& v) {
    if (auto i = v.integer()) return double(*i);
    if (auto d = v.number()) return *d;
    return std::nullopt;
}

} // namespace

// A program that cannot name its version fails the whole creation, but one that cannot serve
// booted checks is only logged and left to run.
eng::net::Result<std::unique_ptr<ReplayVerifier>>
ReplayVerifier::create(const VerifierSettings& s) {
    std::unique_ptr<ReplayVerifier> v(new ReplayVerifier(s));
    // With no slot at all, each check would wait out its time and be answered as busy.
    if (v->settings_.concurrency < 1) v->settings_.concurrency = 1;
    for (const std::string& program : s.programs) {
        // Asked without a capsule: its standard input is empty, "--version" alone answers.
        Outcome o = v->run(program + "\n--version", "");
        std::string version = o.out.substr(0, o.out.find('\n'));
        // The length must match exactly, since the name is looked up with the 16 characters cut
        // from a capsule.
        if (!o.ran || o.exitCode != 0 || version.size() != kVersionChars)
            return Error{0, "verifier",
                         "The verifier '" + program + "' does not name its version" +
                             (o.why.empty() ? "" : " (" + o.why + ")") + "."};
        v->byVersion_[version] = program;
        if (!v->settings_.prebooted) continue;
        auto b = std::make_unique<Booted>();
        b->program = program;
        b->version = version;
        std::string why;
        std::lock_guard lock(b->mutex);
        if (!v->start(*b, &why)) {
            // This is final: runBooted does not try such a program again, unlike one that served
            // once and failed later.
            b->serves = false;
            ServiceLog::info("The verifier '" + program + "' does not serve booted checks (" + why +
                             "): each of its checks starts it afresh.");
        }
        // Only the pointer moves, so the lock still refers to a living mutex when it is released
        // at the end of the round.
        v->booted_[version] = std::move(b);
    }
    return v;
}

ReplayVerifier::~ReplayVerifier() {
    for (auto& [version, b] : booted_) {
        std::lock_guard lock(b->mutex);
        stop(*b, true);
    }
}

// The caller holds b.mutex, as for stop and replace. On success pid and control are set and the
// generation has gone up; on failure `why` is filled and any process started here has been reaped.
bool ReplayVerifier::start(Booted& b, std::string* why) {
    int sv[2];
    // Close-on-exec on both ends keeps other children from inheriting them; a stray copy of our
    // end would hide its closing from the verifier.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        *why = "no socket";
        return false;
    }
    // Every string before the fork: the child only calls what is safe between fork and exec.
    std::string wall = std::to_string(settings_.wallTime.count());
    std::string memory = std::to_string(settings_.memoryBytes);
    const char* argv[] = {b.program.c_str(), "--serve",      "--wall-ms", wall.c_str(),
                          "--memory-bytes",  memory.c_str(), nullptr};
    pid_t pid = ::fork();
    if (pid == 0) {
        // Duplicating a descriptor onto itself does nothing and would leave close-on-exec set, so
        // here the flag is cleared instead.
        if (sv[1] == 0)
            ::fcntl(0, F_SETFD, 0);
        else
            ::dup2(sv[1], 0);
        int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devnull >= 0) {
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        // It never plays a capsule itself: each of its checks sets the limits it is given.
        rlimit f{0, 0};
        ::setrlimit(RLIMIT_CORE, &f);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(sv[1]);
    // The child's end is closed in this process by now, so the child's death shows as the end of
    // the stream in the loop below.
    if (pid < 0) {
        ::close(sv[0]);
        *why = "it could not be started";
        return false;
    }
    // It names its version once booted.
    std::string line;
    // A wall time of 3000 ms gives 10000 ms here, one of 20000 ms gives 20000.
    const auto deadline =
        Clock::now() + std::max<std::chrono::milliseconds>(settings_.wallTime, kBootTime);
    bool closed = false, late = false;
    while (line.find('\n') == std::string::npos && line.size() < 256) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd p{sv[0], POLLIN, 0};
        int r = ::poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char buf[256];
        ssize_t n = ::read(sv[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closed = true;
            break;
        }
        line.append(buf, size_t(n));
    }
    // The match is exact: "ready ", the 16 characters create saw and a newline, 23 bytes in all. A
    // program that now names another version is refused.
    if (line != "ready " + b.version + "\n") {
        // Filled in even for a failed start, because stop closes and reaps what these two name.
        b.pid = pid;
        b.control = sv[0];
        int status = 0;
        stop(b, !late, &status);
        *why = late     ? "it was not ready in time"
               : closed ? howItEnded(status)
                        : "it did not say it was ready";
        return false;
    }
    b.pid = pid;
    b.control = sv[0];
    // Lets a check that began with an earlier process tell that it has since been replaced.
    ++b.generation;
    return true;
}

// Closes the socket, reaps the process and, when asked, hands back its wait status. A second call
// does nothing, as pid is -1 by then.
void ReplayVerifier::stop(Booted& b, bool gently, int* status) {
    if (b.pid <= 0) return;
    // The end of its socket tells it to finish: it kills what it still runs and cleans up.
    ::close(b.control);
    b.control = -1;
    int st = 0;
    pid_t done = 0;
    // Up to 200 looks 10 ms apart, about two seconds; without `gently` there is a single look
    // before the kill.
    if (gently)
        for (int i = 0; i < 200 && done == 0; ++i) {
            done = ::waitpid(b.pid, &st, WNOHANG);
            if (done == 0) ::usleep(10000);
        }
    else
        done = ::waitpid(b.pid, &st, WNOHANG);
    if (done == 0) {
        ::kill(b.pid, SIGKILL);
        // The wait after the kill blocks until the process is reaped, so no zombie stays behind.
        while (::waitpid(b.pid, &st, 0) < 0 && errno == EINTR) {
        }
    }
    if (status) *status = st;
    b.pid = -1;
}

void ReplayVerifier::replace(Booted& b, uint64_t generation, const std::string& what) {
    // Two checks may fail on the same process of generation 4. The first restarts it as 5; the
    // second then sees 5 against its 4 and leaves the new process alone.
    if (b.generation != generation || b.pid <= 0) return; // another check saw to it
    int status = 0;
    stop(b, false, &status);
    std::string name =
        "The booted verifier of game version " + b.version + " ('" + b.program + "')";
    std::string why;
    if (start(b, &why)) {
        ServiceLog::warning(name + " " + what + " (" + howItEnded(status) +
                            "); it was started again.");
        return;
    }
    // pid is -1 after the failed start, so until this time runBooted returns false at once.
    b.retryAt = Clock::now() + kRetry;
    ServiceLog::error(name + " " + what + " (" + howItEnded(status) +
                      ") and could not be started again (" + why +
                      "): each check starts the verifier afresh until it can.");
}

// True means `o` holds the outcome, a failure included; false means nothing usable came back,
// `o.out` is empty and the caller should use run.
bool ReplayVerifier::runBooted(Booted& b, const std::string& capsule, Outcome& o) {
    uint64_t generation;
    int in = -1, answer[2] = {-1, -1};
    {
        std::lock_guard lock(b.mutex);
        if (b.pid <= 0) {
            if (!b.serves || Clock::now() < b.retryAt) return false;
            std::string why;
            if (!start(b, &why)) {
                b.retryAt = Clock::now() + kRetry;
                ServiceLog::error("The booted verifier of game version " + b.version + " ('" +
                                  b.program + "') could not be started again (" + why +
                                  "): each check starts the verifier afresh until it can.");
                return false;
            }
            ServiceLog::info("The booted verifier of game version " + b.version +
                             " was started again.");
        }
        generation = b.generation;
        in = capsuleFile(capsule);
        // Counts as an outcome and not as a case for run, which needs such a file and pipe itself.
        if (in < 0 || ::pipe2(answer, O_CLOEXEC) != 0) {
            if (in >= 0) ::close(in);
            o.why = "no room to start it";
            return true;
        }
        // Sent under the lock, since another check's stop could close the socket. Our copies are
        // closed right after: with the write end still open here, the answer would never reach its
        // end.
        bool sent = sendCheck(b.control, in, answer[1]);
        ::close(in);
        ::close(answer[1]);
        if (!sent) {
            ::close(answer[0]);
            replace(b, generation, "no longer took checks");
            return false;
        }
    }
    std::string tail;
    // Read without the lock, so checks of one version can run side by side. The grace leaves the
    // booted parent time to report "timeout" itself.
    bool ended = readUntil(answer[0], Clock::now() + settings_.wallTime + kGrace, o.out, &tail);
    ::close(answer[0]);
    if (!ended) {
        // Its parent kills a check at the wall time: one that outlived it by far is stuck there.
        std::lock_guard lock(b.mutex);
        replace(b, generation, "did not end a check at its wall time");
        o.out.clear();
        o.why = "it took longer than " + std::to_string(settings_.wallTime.count()) + " ms";
        return true;
    }
    // The last match counts, as the check's own output might contain the same text.
    size_t at = tail.rfind(kEnding);
    if (at == std::string::npos) {
        // The answer ended without its ending line: the booted process itself is gone.
        std::lock_guard lock(b.mutex);
        replace(b, generation, "stopped during a check");
        o.out.clear();
        return false;
    }
    // A tail ending in "\nverifier: exit 0\n" leaves "exit 0".
    std::string ending = tail.substr(at + kEnding.size());
    while (!ending.empty() && ending.back() == '\n')
        ending.pop_back();
    // The ending line is no part of the JSON. An answer longer than kMaxOutput may not hold it
    // here, only in `tail`.
    if (size_t cut = o.out.rfind(kEnding); cut != std::string::npos) o.out.resize(cut);
    if (ending.rfind("exit ", 0) == 0) {
        o.ran = true;
        o.exitCode = std::atoi(ending.c_str() + 5);
    } else if (ending.rfind("signal ", 0) == 0) {
        o.why = "it stopped on signal " + ending.substr(7) + " (a memory or time limit)";
    } else if (ending == "timeout") {
        o.why = "it took longer than " + std::to_string(settings_.wallTime.count()) + " ms";
    } else {
        o.why = "it could not be started";
    }
    return true;
}

std::vector<std::string> ReplayVerifier::versions() const {
    std::vector<std::string> out;
    for (auto& [version, program] : byVersion_)
        out.push_back(version);
    return out;
}

// Starts the program for this one call and waits for its end. `ran` is true only when it exited by
// itself in time; otherwise `why` says what happened.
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
    // Rounded up to whole seconds plus one: 2500 ms gives 3 + 1 = 4, so a single busy thread meets
    // the wall time first.
    const rlim_t cpu = rlim_t(std::ceil(double(settings_.wallTime.count()) / 1000.0)) + 1;
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child: only calls that are safe between fork and exec.
        ::dup2(in, 0);
        ::dup2(out[1], 1);
        int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Error output is thrown away, as only standard output is the answer.
        if (devnull >= 0) ::dup2(devnull, 2);
        // Zero means that no memory limit is set here.
        if (memory > 0) {
            rlimit m{memory, memory};
            ::setrlimit(RLIMIT_AS, &m);
        }
        rlimit c{cpu, cpu};
        ::setrlimit(RLIMIT_CPU, &c);
        rlimit f{0, 0};
        ::setrlimit(RLIMIT_CORE, &f);
        // A failed exec ends the child with 127, which still counts as having run: create refuses
        // the nonzero code, and check finds no JSON in the empty output.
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
    bool timedOut = !readUntil(out[0], Clock::now() + settings_.wallTime, o.out, nullptr);
    ::close(out[0]);
    // Killed before the wait below, which would otherwise last as long as the process does.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the signal, or our own SIGKILL would be reported as a limit the program hit.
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

// None means the record may be saved; each refusal is an Error. The cheap tests on class and
// capsule come before a slot is taken.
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
        // Waits for a slot for at most the wall time, apart from the time the check itself then
        // gets.
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, settings_.wallTime,
                             [&] { return running_ < settings_.concurrency; }))
            return errors::make(503, "verification_busy",
                                "Every replay check is busy; try again in a moment.");
        ++running_;
    }
    Outcome o;
    auto booted = booted_.find(version);
    // A version without a booted process goes straight to run, and so does one whose process was
    // lost during the check, which is then played again from the start.
    if (booted == booted_.end() || !runBooted(*booted->second, *replay, o))
        o = run(program->second, *replay);
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    freed_.notify_one();

    if (!o.ran) return invalid(o.why + ".");
    // Exceptions are off, so broken JSON becomes a discarded value that fails the object test.
    auto j = nlohmann::json::parse(o.out, nullptr, false);
    if (!j.is_object()) return invalid("the verifier gave no answer.");
    std::string result = j.value("result", "");
    if (result == "replay_unsupported_version")
        return errors::make(422, "replay_unsupported_version", j.value("message", ""));
    if (result != "ok") return invalid(j.value("message", "it could not be played."));
    // A flag missing from the answer counts as false and refuses the run.
    if (!j.value("ended", false) || !j.value("digest_ok", false))
        return errors::make(422, "replay_mismatch",
                            "The run's replay does not end where its capsule says.");
    for (const ReplayCheck& c : cls.replayChecks) {
        auto f = fields.find(c.field);
        auto e = j.find(c.endState);
        std::optional<double> claimed = f == fields.end() ? std::nullopt : number(f->second);
        // Equality is exact, with no tolerance: 1200 against 1200.5 is refused. So is a field the
        // record lacks, or an end state that is missing or not a number.
        if (!claimed || e == j.end() || !e->is_number() || *claimed != e->get<double>())
            return errors::make(422, "replay_mismatch",
                                "The run's replay gives another \"" + c.field + "\" (" +
                                    (e != j.end() ? e->dump() : std::string("none")) +
                                    ") than the record claims.");
    }
    return std::nullopt;
}

} // namespace backend
