// The service's routes: one parsed request in, one answer out. The checks every request passes
// first (rate limit, application key), then one route per method and path; handlers only
// translate between JSON and the Service. Knows no sockets: the HTTP front reads and frames the
// requests, and the fuzz target calls handle() directly. docs/api.md describes the wire format.
#pragma once

#include "backend/Service.h"
#include "engine/core/Log.h"
#include "engine/net/Result.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

class RateLimiter;
class StaticSite;

struct ApiRequest {
    std::string method;
    /// As sent: the path, perhaps with a query.
    std::string target;
    std::string remoteAddress;
    /// Names as sent; a name may appear more than once.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();

    /// The first header of that name (any letter case), or none.
    const std::string* header(std::string_view name) const;
};

struct ApiAnswer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class ApiRoutes {
public:
    using LogSink = std::function<void(eng::LogLevel, std::string_view)>;

    /// `appKey` none: development mode, no key asked for. `ratePerSecond` <= 0: no rate limit.
    ApiRoutes(Service& service, std::optional<std::string> appKey, double ratePerSecond,
              double rateBurst, LogSink log);
    ~ApiRoutes();
    ApiRoutes(const ApiRoutes&) = delete;
    ApiRoutes& operator=(const ApiRoutes&) = delete;

    /// GETs outside the API's paths answer with the web game's files from now on. Call before
    /// requests arrive.
    void serveSite(std::shared_ptr<const StaticSite> site) { site_ = std::move(site); }

    /// Answers one request; thread-safe, and never throws. `checked`: the request has passed
    /// the checks before its route already (answerWithoutWaiting said so); they are not repeated.
    ApiAnswer handle(const ApiRequest& request, bool checked = false) const;

    /// The answer when it can be found without waiting, so that the event loop can answer
    /// without handing the request to a pool thread: a board read that the rank index and the
    /// record cache hold whole, or that a store reading from memory answers (a store no other
    /// process writes; see RecordService::findWithoutWaiting), or a request refused by the
    /// checks before its route. None: ask handle(), passing `checked` on (the checks were
    /// passed, and must not count the request against the rate twice).
    std::optional<ApiAnswer> answerWithoutWaiting(const ApiRequest& request, bool& checked) const;

    /// True for the requests that hash a password (sign-up, log-in): slow on purpose.
    static bool hashesAPassword(const ApiRequest& request);

    /// The JSON error answer for an error.
    static ApiAnswer errorAnswer(const eng::net::Error& e);

    /// A request's path for the log: its bytes are the client's, so control characters are
    /// written as \xNN and a path cannot start log lines of its own.
    static std::string forLog(std::string_view path);
    /// A request target's path for the log: %XX decoded, the query dropped, then forLog.
    static std::string pathForLog(std::string_view target);

private:
    /// The path segments a route's `*` stood for, decoded from %XX.
    using Params = std::vector<std::string>;
    using Handler = std::function<void(const ApiRequest&, const Params&, ApiAnswer&)>;
    struct Route {
        std::string method;
        std::vector<std::string> pattern; // literal segments, or "*" for any one segment
        Handler handler;
    };

    /// What every request but the health check passes before its route: the rate limit, then
    /// the application key. An answer when the request is refused.
    std::optional<ApiAnswer> checkBeforeRoute(const ApiRequest& request) const;
    ApiAnswer route(const ApiRequest& request, bool checked) const;

    void add(const char* method, std::string_view pattern, Handler handler);
    void installHealthRoute();
    void installRecordRoutes();
    void installFindRoutes();
    void installAccountRoutes();

    Service& service_;
    std::optional<std::string> appKey_;
    std::unique_ptr<RateLimiter> limiter_;
    LogSink log_;
    std::vector<Route> routes_;
    std::shared_ptr<const StaticSite> site_;
};

} // namespace backend
