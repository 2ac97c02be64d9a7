/*
 * Runs a loop on one thread that forks one child for each capsule request arriving on a Unix
 * socket. The child writes its verdict straight into the descriptor sent with the request, while
 * the parent keeps a copy of that write end, adds one line on how the child ended and closes it. A
 * single poll waits for child exits (through a signalfd), new requests and the nearest deadline.
 * The list of children is what ties these together: a child enters it after the fork and leaves it
 * when reaped. When the socket closes, the remaining children are killed, and the loop runs on
 * until it has reaped them.
 */
#include "apps/partyline-verify/ForkServer.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace verifyserve {

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid;
    int result; // the answer's write end: the parent adds how the child ended, then closes it
    Clock::time_point deadline;
    // Set once the parent has sent SIGKILL, at the deadline or when the server goes away; either
    // way the answer ends with the timeout line.
    bool killed = false;
};

bool writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Threads of this process. A fork copies only the calling one: a lock another holds would stay
// held in every child, so the parent serves only while it is alone.
int threadCount() {
    DIR* d = ::opendir("/proc/self/task");
    // The -1 fails the caller's test for exactly one thread, so an unreadable /proc also refuses
    // to serve.
    if (!d) return -1;
    int n = 0;
    while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') ++n;
    ::closedir(d);
    return n;
}

// One request: a byte with two descriptors, the capsule (read from its start) and the answer's
// write end. False at the end of the stream; `fds` empty for a request without both.
bool receive(int control, std::vector<int>& fds) {
    fds.clear();
    char byte;
    iovec iov{&byte, 1};
    // Room for two descriptors: if more are sent, the kernel cuts the list and sets MSG_CTRUNC.
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int) * 2)];
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = space;
    msg.msg_controllen = sizeof space;
    ssize_t n;
    do
        n = ::recvmsg(control, &msg, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // The length includes the header: on 64-bit Linux two descriptors give (24 - 16) / 4 = 2.
        size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            fds.push_back(fd);
        }
    }
    // Descriptors that arrived are already open in this process, so a bad request must close them
    // here or they would leak. The result is still true: only this request is dropped, not the
    // stream.
    if (fds.size() != 2 || (msg.msg_flags & MSG_CTRUNC)) {
        for (int fd : fds)
            ::close(fd);
        fds.clear();
    }
    return true;
}

// Holds at most one byte over `most`, however long the input. With 262144, sixteen full reads
// reach the limit, a seventeenth may pass it, and the result is cut to 262145. A read error ends
// the capsule like its end of file.
std::vector<uint8_t> readCapsule(int fd, size_t most) {
    std::vector<uint8_t> out;
    uint8_t buf[16384];
    while (out.size() <= most) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    if (out.size() > most + 1) out.resize(most + 1);
    return out;
}

// The child: the capsule (bounded), then the limits, the play, and out without the parent's
// clean-up (nothing of the booted state is torn down, its destructors belong to the parent).
// The capsule is read before the address-space limit, which a sanitizer's allocator could not
// map anything under.
[[noreturn]] void runChild(int control, int signals, const std::vector<Child>& others,
                           const sigset_t& mask, pid_t parent, int capsule, int result,
                           const Limits& limits, const Play& play) {
    // Dies with the parent: no check outlives the server's hold on it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the prctl call; one that died between
    // the fork and that call shows here as a changed parent.
    if (::getppid() != parent) ::_exit(1);
    ::close(control);
    ::close(signals);
    // These write ends were inherited by the fork. Kept open, they would hold back the end of the
    // other answers until this child exits.
    for (const Child& c : others)
        ::close(c.result);
    ::signal(SIGPIPE, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    std::vector<uint8_t> bytes = readCapsule(capsule, limits.maxCapsuleBytes);
    ::close(capsule);
    if (limits.memoryBytes > 0) {
        rlimit m{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
        ::setrlimit(RLIMIT_AS, &m);
    }
    // Whole seconds, rounded up, plus one: 10000 ms gives 11, 1500 ms gives 3. A play on one
    // thread meets the parent's wall deadline first.
    const rlim_t cpu = rlim_t(std::ceil(double(limits.wallMs) / 1000.0)) + 1;
    rlimit c{cpu, cpu};
    ::setrlimit(RLIMIT_CPU, &c);
    rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    // Flushed before descriptor 1 changes, so that earlier text cannot land in the answer.
    std::cout.flush();
    std::fflush(stdout);
    ::dup2(result, 1);
    ::close(result);
    int code = play(bytes);
    // _exit flushes no buffers: without this the end of the verdict could be lost.
    std::cout.flush();
    std::fflush(stdout);
    ::_exit(code);
}

// The leading newline sets the line apart from a verdict cut off midway. `killed` is tested first,
// as the parent's own SIGKILL would otherwise read as "signal 9".
std::string ending(int status, bool killed) {
    if (killed) return "\nverifier: timeout\n";
    if (WIFSIGNALED(status)) return "\nverifier: signal " + std::to_string(WTERMSIG(status)) + "\n";
    return "\nverifier: exit " + std::to_string(WEXITSTATUS(status)) + "\n";
}

} // namespace

bool parseLimits(const std::vector<std::string>& args, size_t first, Limits* out,
                 std::string* error) {
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--wall-ms" || a == "--memory-bytes") && i + 1 < args.size()) {
            char* end = nullptr;
            errno = 0;
            unsigned long long v = std::strtoull(args[i + 1].c_str(), &end, 10);
            // strtoull reads an empty string as 0 and wraps a negative number, both without an
            // error, hence the tests on the text itself. `*end` refuses a tail, as in "10s". Wall
            // time is 1 ms to one hour; a memory limit of 0 passes and means none.
            if (errno || *end || args[i + 1].empty() || args[i + 1][0] == '-' ||
                (a == "--wall-ms" && (v < 1 || v > 3600ull * 1000))) {
                *error = a + " needs a number";
                return false;
            }
            if (a == "--wall-ms")
                out->wallMs = int64_t(v);
            else
                out->memoryBytes = v;
            ++i;
        } else {
            *error = "unexpected '" + a + "'";
            return false;
        }
    }
    return true;
}

int serve(int control, const Limits& limits, const std::string& readyLine, const Play& play,
          const Reaped& reaped) {
    if (threadCount() != 1) {
        std::fprintf(stderr, "partyline-verify: --serve needs a process of one thread\n");
        return 1;
    }
    // An answer whose reader went away must not end the parent.
    ::signal(SIGPIPE, SIG_IGN);
    // SIGCHLD must be blocked to be read from the signalfd. The mask from before is kept in `old`
    // for the children to restore.
    sigset_t chld, old;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &chld, &old);
    int signals = ::signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0) return 1;
    if (!writeAll(control, readyLine + "\n")) return 1;
    const pid_t self = ::getpid();
    std::vector<Child> children;
    bool open = true;

    while (open || !children.empty()) {
        int timeout = -1;
        auto now = Clock::now();
        for (const Child& c : children) {
            // Its exit will wake the poll through SIGCHLD; counting its past deadline would make
            // the timeout 0 and spin the loop.
            if (c.killed) continue;
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(c.deadline - now).count();
            // The cast drops the fraction, so one is added: 0.7 ms left waits 1 ms, not 0, and the
            // poll does not wake just short of the deadline. A deadline already passed gives 0.
            int ms = int(std::max<int64_t>(left + 1, 0));
            if (timeout < 0 || ms < timeout) timeout = ms;
        }
        // poll skips a negative descriptor, so a closed control socket is no longer watched.
        pollfd p[2] = {{signals, POLLIN, 0}, {open ? control : -1, POLLIN, 0}};
        int r = ::poll(p, 2, timeout);
        if (r < 0 && errno != EINTR) break;

        now = Clock::now();
        // Killing by pid cannot hit a stranger: an entry stays listed only until waitpid has
        // collected it, and the pid is not reused before that.
        for (Child& c : children)
            if (!c.killed && now >= c.deadline) {
                ::kill(c.pid, SIGKILL);
                c.killed = true;
            }

        if (r > 0 && (p[0].revents & POLLIN)) {
            signalfd_siginfo info;
            while (::read(signals, &info, sizeof info) == ssize_t(sizeof info)) {
            }
            // Several exits can merge into one pending SIGCHLD, so children are collected until
            // none is left, not one per signal read.
            for (;;) {
                int status = 0;
                pid_t pid = ::waitpid(-1, &status, WNOHANG);
                if (pid <= 0) break;
                for (size_t i = 0; i < children.size(); ++i) {
                    if (children[i].pid != pid) continue;
                    writeAll(children[i].result, ending(status, children[i].killed));
                    ::close(children[i].result);
                    children.erase(children.begin() + long(i));
                    if (reaped) reaped(pid);
                    break;
                }
            }
        }

        if (open && r > 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            std::vector<int> fds;
            if (!receive(control, fds)) {
                // The server is gone: so are its checks.
                open = false;
                for (Child& c : children) {
                    ::kill(c.pid, SIGKILL);
                    c.killed = true;
                }
                continue;
            }
            if (fds.empty()) continue;
            // Text still buffered at the fork would be copied into the child and written twice.
            std::cout.flush();
            std::fflush(stdout);
            pid_t pid = ::fork();
            if (pid == 0)
                runChild(control, signals, children, old, self, fds[0], fds[1], limits, play);
            ::close(fds[0]);
            if (pid < 0) {
                // The reader gets a closing line even when no child ran.
                writeAll(fds[1], "\nverifier: unstarted\n");
                ::close(fds[1]);
                continue;
            }
            // The wall time starts here, so it includes the child's reading of the capsule.
            children.push_back(
                {pid, fds[1], Clock::now() + std::chrono::milliseconds(limits.wallMs)});
        }
    }
    ::close(signals);
    return 0;
}

} // namespace verifyserve
