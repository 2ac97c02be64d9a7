// A client on a raw socket for tests that must send what no HTTP library would: broken
// framing, smuggling pairs, bytes dripped slowly. Reads answers one at a time, so a test sees
// how many answers a write got and where the connection stands afterwards.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace backend::test {

struct RawAnswer {
    int status = 0;
    std::string head;
    std::string body;
    /// The value of a header (first of that name, any letter case), or empty.
    std::string header(const std::string& name) const;
};

class RawConnection {
public:
    /// Connects to 127.0.0.1:port; `ok()` says whether it did.
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool ok() const { return fd_ >= 0; }
    /// False once the peer has closed or reset the connection.
    bool send(const std::string& bytes);
    /// The next whole answer (its body framed by Content-Length), or none when the connection
    /// closed or nothing complete came in `limit`.
    std::optional<RawAnswer> read(std::chrono::milliseconds limit = std::chrono::seconds(10));
    /// True when the server closed the connection (end of stream or reset) within `limit`,
    /// with no further bytes before that.
    bool closedByServer(std::chrono::milliseconds limit = std::chrono::seconds(10));
    /// Bytes received but not yet taken by read().
    const std::string& pending() const { return in_; }
    void close();

private:
    /// Waits up to `limit` for bytes and appends them to in_; false on end of stream, reset or
    /// time up.
    bool fill(std::chrono::steady_clock::time_point until);

    int fd_ = -1;
    bool eof_ = false;
    std::string in_;
};

/// A request with the given head lines (each without its CRLF) and body, sent as is.
std::string rawRequest(const std::string& requestLine, const std::vector<std::string>& headers,
                       const std::string& body = "");

/// A self-signed certificate for 127.0.0.1 and its key in PEM files, made with the openssl
/// tool; false when it could not be made.
bool makeTestCertificate(const std::string& certFile, const std::string& keyFile);

/// The resident size of this process in bytes.
size_t residentBytes();

/// Raises this process's open-file limit to at least `wanted` if the system allows; the limit
/// it then has.
size_t raiseOpenFileLimit(size_t wanted);

} // namespace backend::test
