// The service's HTTP front: an event loop that reads and frames requests strictly (RFC 9112),
// with deadlines, body and head limits and a cap of connections per client address, and a
// bounded pool of threads that runs the routes (database work, password hashing), so a waiting
// or slow connection costs no thread. Plain HTTP or TLS. One log line per request. The routes
// are in ApiRoutes; docs/api.md describes the wire format.
#pragma once

#include "backend/Service.h"
#include "engine/core/Log.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

struct ApiServerSettings {
    std::string host = "127.0.0.1";
    /// 0: any free port (see ApiServer::port()).
    int port = 8080;
    /// The key every /v1 request must carry. None only in development mode: then no key is
    /// asked for.
    std::optional<std::string> appKey;
    /// Threads that run requests (database work). A waiting connection holds none; requests
    /// beyond this wait in line. Few is fast: every thread more is more hand-over between
    /// threads.
    size_t threads = 8;
    /// Threads for the requests that hash a password (sign-up, log-in), apart from the others;
    /// each hash holds 64 MiB while it runs.
    size_t hashThreads = 4;
    /// Event loops (a thread each) that read and write the connections, each connection on
    /// one; 0: a quarter of the cores, from 2 to 8 (one on a single core).
    size_t ioThreads = 0;
    /// Largest request body, however it is framed (Content-Length or chunked).
    size_t maxBodyBytes = 16 * 1024;
    /// Largest request head (request line and header fields).
    size_t maxHeaderBytes = 8 * 1024;
    /// Connections open at once, in all and from one client address.
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 64;
    /// Requests per second and burst per client address; 0 turns the limit off.
    double ratePerSecond = 50;
    double rateBurst = 100;
    bool requestLog = true;
    /// From the moment a connection is ready for a request (new, or its last answer written)
    /// until the request's head is complete; covers an idle keep-alive connection too.
    std::chrono::milliseconds headTimeout{5000};
    /// From the end of the head until the end of the body.
    std::chrono::milliseconds bodyTimeout{10000};
    std::chrono::milliseconds writeTimeout{5000};
    /// A folder of the web game (index.html and its files) served on the API's own origin;
    /// empty: none.
    std::string webDir;
    /// PEM files; both set: the front speaks TLS only.
    std::string tlsCertFile;
    std::string tlsKeyFile;
    /// Where request lines and errors go; must be thread-safe. Empty: ServiceLog.
    std::function<void(eng::LogLevel, std::string_view)> log;
};

class ApiServer {
public:
    ApiServer(Service& service, ApiServerSettings settings);
    /// Stops and joins.
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    /// Binds and starts serving on threads of its own; returns once requests are accepted.
    /// False, with the reason in `error`, when the address cannot be bound or the TLS files
    /// cannot be read.
    bool start(std::string* error);
    /// Stops accepting, lets running requests finish, closes idle connections, joins. Safe to
    /// call twice.
    void stop();
    bool running() const;
    /// The bound port (useful with port 0).
    int port() const;
    bool tls() const;
    /// Reads the certificate and key files again; new connections use them, open ones keep
    /// theirs. On failure the old ones stay and `error` says why.
    bool reloadTls(std::string* error);

private:
    class Front;
    std::unique_ptr<Front> front_;
};

} // namespace backend
