// The service's HTTP front: JSON requests and answers, the application key, per-address rate
// limits, body limits, one log line per request. Route handlers only translate between JSON and
// the Service; docs/api.md describes the wire format.
#pragma once

#include "backend/Service.h"
#include "engine/core/Log.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace backend {

class RateLimiter;

struct ApiServerSettings {
    std::string host = "127.0.0.1";
    /// 0: any free port (see ApiServer::port()).
    int port = 8080;
    /// The key every /v1 request must carry. None only in development mode: then no key is
    /// asked for.
    std::optional<std::string> appKey;
    /// Worker threads. Each open keep-alive connection holds one while it is open, so this
    /// must exceed the connections expected at once.
    size_t threads = 128;
    size_t maxBodyBytes = 16 * 1024;
    /// Requests per second and burst per client address; 0 turns the limit off.
    double ratePerSecond = 50;
    double rateBurst = 100;
    bool requestLog = true;
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds writeTimeout{5};
    std::chrono::seconds keepAliveTimeout{5};
    size_t keepAliveMaxRequests = 1000;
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

    /// Binds and starts serving on a thread of its own; returns once requests are accepted.
    /// False, with the reason in `error`, when the address cannot be bound.
    bool start(std::string* error);
    /// Stops accepting, lets running requests finish, joins. Safe to call twice.
    void stop();
    bool running() const;
    /// The bound port (useful with port 0).
    int port() const { return port_; }

private:
    class HttpServer;
    void installRoutes();
    void log(eng::LogLevel level, std::string_view text) const;

    Service& service_;
    ApiServerSettings settings_;
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<RateLimiter> limiter_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace backend
