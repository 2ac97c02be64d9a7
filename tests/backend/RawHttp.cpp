/*
 * Sends hand-written bytes to a server on the loopback address and cuts the answers out of the
 * received stream. Received bytes collect in one buffer, which fill() extends under a deadline and
 * read() consumes one answer at a time, so bytes beyond one answer stay for the next call. End of
 * stream is remembered, and buffered answers can still be read after it. The remaining functions
 * prepare requests, certificates and process limits for tests.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend::test {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace

std::string RawAnswer::header(const std::string& name) const {
    const std::string want = lower(name) + ":";
    // Starting at the first CRLF skips the status line. The head keeps the CRLF of its last line,
    // so the loop ends when nothing follows a CRLF.
    size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t start = at + 2;
        const size_t end = head.find("\r\n", start);
        const std::string line = head.substr(start, end - start);
        if (lower(line.substr(0, want.size())) == want) {
            std::string v = line.substr(want.size());
            while (!v.empty() && v.front() == ' ')
                v.erase(0, 1);
            return v;
        }
        at = end;
    }
    return {};
}

RawConnection::RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Without this, Nagle's algorithm could hold back a small write while an earlier one is
    // unacknowledged, merging pieces a test sends separately.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawConnection::~RawConnection() {
    close();
}

void RawConnection::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool RawConnection::send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // The kernel may take only part of the bytes, so the loop goes on from done. MSG_NOSIGNAL
        // turns a write to a closed peer into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool RawConnection::fill(std::chrono::steady_clock::time_point until) {
    if (eof_ || fd_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without end. Less than a millisecond left rounds to
    // 0 and counts as time up.
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, int(left.count())) <= 0) return false;
    char buf[65536];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
        // True with nothing appended: callers loop, test their condition again and come back with
        // the same deadline.
        if (n < 0 && errno == EINTR) return true;
        eof_ = true;
        return false;
    }
    in_.append(buf, size_t(n));
    return true;
}

std::optional<RawAnswer> RawConnection::read(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    size_t headEnd;
    while ((headEnd = in_.find("\r\n\r\n")) == std::string::npos)
        if (!fill(until)) return std::nullopt;
    RawAnswer a;
    a.head = in_.substr(0, headEnd + 2);
    if (a.head.rfind("HTTP/1.", 0) != 0 || a.head.size() < 12) return std::nullopt;
    a.status = std::atoi(a.head.c_str() + 9);
    const std::string length = a.header("Content-Length");
    const size_t bodyBytes = length.empty() ? 0 : size_t(std::stoull(length));
    // With headEnd 40 and Content-Length 5, the body starts at 44 and total is 49. Until all 49
    // bytes are there nothing is erased, so a read that timed out can be repeated.
    const size_t total = headEnd + 4 + bodyBytes;
    while (in_.size() < total)
        if (!fill(until)) return std::nullopt;
    a.body = in_.substr(headEnd + 4, total - headEnd - 4);
    in_.erase(0, total);
    return a;
}

bool RawConnection::closedByServer(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!eof_) {
        if (!in_.empty()) return false;
        // fill() also fails when time is up; only eof_ tells a close from a connection still open.
        if (!fill(until) && !eof_) return false;
    }
    return in_.empty();
}

std::string rawRequest(const std::string& requestLine, const std::vector<std::string>& headers,
                       const std::string& body) {
    std::string out = requestLine + "\r\n";
    for (const auto& h : headers)
        out += h + "\r\n";
    out += "\r\n";
    // No Content-Length is added, so the caller's headers alone decide the framing.
    out += body;
    return out;
}

bool makeTestCertificate(const std::string& certFile, const std::string& keyFile) {
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                            keyFile + "' -out '" + certFile + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

size_t residentBytes() {
    std::ifstream in("/proc/self/statm");
    size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

size_t raiseOpenFileLimit(size_t wanted) {
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return 0;
    if (r.rlim_cur < wanted) {
        // The soft limit can rise only to the hard one: with 1024 soft, 4096 hard and 10000
        // wanted, it becomes 4096. Reading it again returns the limit really in force, even if
        // setting it failed.
        r.rlim_cur = std::min<rlim_t>(r.rlim_max, wanted);
        ::setrlimit(RLIMIT_NOFILE, &r);
        ::getrlimit(RLIMIT_NOFILE, &r);
    }
    return size_t(r.rlim_cur);
}

} // namespace backend::test
