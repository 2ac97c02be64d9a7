#include "backend/http/ApiServer.h"

#include "backend/ServiceErrors.h"
#include "backend/ServiceLog.h"
#include "backend/auth/Secrets.h"
#include "backend/http/RateLimiter.h"
#include "engine/net/WireJson.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend {

using eng::net::Error;
using eng::net::Record;
using nlohmann::json;

namespace {

constexpr const char* kClassRoute = R"(/v1/classes/([^/]+))";
constexpr const char* kRecordRoute = R"(/v1/classes/([^/]+)/([^/]+))";

// Set when a request reaches the routing stage on this worker, read by the logger that runs
// on the same worker once the answer is written.
thread_local std::chrono::steady_clock::time_point tRequestStart;

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Stored values are checked UTF-8, but an error message may quote a request's address,
    // which can hold any bytes: those become U+FFFD rather than a failed answer.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void sendError(httplib::Response& res, const Error& e) {
    sendJson(res, e.status ? e.status : 500, eng::net::wire::errorToJson(e));
}

/// The request body as a JSON object; none (with the answer already set) when it is not one.
std::optional<json> bodyObject(const httplib::Request& req, httplib::Response& res) {
    auto j = json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        sendError(res, errors::badRequest("The request body must be a JSON object."));
        return std::nullopt;
    }
    return j;
}

/// Rejects keys the request form does not have, so that a misspelt option is not ignored.
bool onlyKeys(const json& j, std::initializer_list<const char*> keys, httplib::Response& res) {
    for (auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* allowed : keys)
            known = known || k == allowed;
        if (!known) {
            sendError(res, errors::badRequest("Unknown key \"" + k + "\" in the request."));
            return false;
        }
    }
    return true;
}

std::optional<eng::net::Fields> fieldsFrom(const json& body, httplib::Response& res) {
    auto it = body.find("fields");
    if (it == body.end() || !it->is_object()) {
        sendError(res, errors::badRequest("The request needs a \"fields\" object."));
        return std::nullopt;
    }
    eng::net::Fields out;
    for (auto& [name, v] : it->items()) {
        auto value = eng::net::wire::valueFromJson(v);
        if (!value) {
            sendError(res,
                      errors::make(400, "invalid_record",
                                   "Field \"" + name + "\" must be a string, a number or a bool."));
            return std::nullopt;
        }
        out.emplace(name, std::move(*value));
    }
    return out;
}

std::optional<int64_t> intIn(const json& j, const char* key, int64_t lo, int64_t hi,
                             httplib::Response& res) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(hi)) {
        } else {
            int64_t v = it->get<int64_t>();
            if (v >= lo && v <= hi) return v;
        }
    }
    sendError(res, errors::invalidQuery("\"" + std::string(key) + "\" must be an integer from " +
                                        std::to_string(lo) + " to " + std::to_string(hi) + "."));
    return std::nullopt;
}

/// A request's path for the log: its bytes are the client's (decoded from %XX), so control
/// characters are written as \xNN and a path cannot start log lines of its own.
std::string forLog(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

bool someoneListens(const std::string& host, int port) {
    const std::string probe = host == "0.0.0.0" ? "127.0.0.1" : host == "::" ? "::1" : host;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(probe.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool listening = false;
    for (addrinfo* a = found; a && !listening; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        listening = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return listening;
}

} // namespace

/// cpp-httplib listens with a backlog of 5: a burst of new connections (a crowd of phones, or
/// every client reconnecting after a restart) overflows it, and each dropped SYN costs its
/// client a one-second retransmit. Linux lets a listening socket be given a new backlog.
class ApiServer::HttpServer : public httplib::Server {
public:
    void widenBacklog(int backlog) {
        if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, backlog);
    }
};

namespace {

json userJson(const eng::net::User& u) {
    return {{"objectId", u.objectId}, {"userName", u.userName}};
}

json sessionJson(const eng::net::Session& s) {
    return {{"user", userJson(s.user)}, {"sessionToken", s.token}};
}

} // namespace

ApiServer::ApiServer(Service& service, ApiServerSettings settings)
    : service_(service), settings_(std::move(settings)), server_(std::make_unique<HttpServer>()),
      limiter_(std::make_unique<RateLimiter>(settings_.ratePerSecond, settings_.rateBurst)) {
    installRoutes();
}

ApiServer::~ApiServer() {
    stop();
}

void ApiServer::log(eng::LogLevel level, std::string_view text) const {
    if (settings_.log)
        settings_.log(level, text);
    else
        ServiceLog::write(level, text);
}

bool ApiServer::start(std::string* error) {
    auto& s = *server_;
    const size_t threads = std::max<size_t>(1, settings_.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_tcp_nodelay(true);
    s.set_payload_max_length(settings_.maxBodyBytes);
    s.set_read_timeout(settings_.readTimeout);
    s.set_write_timeout(settings_.writeTimeout);
    s.set_keep_alive_timeout(time_t(settings_.keepAliveTimeout.count()));
    s.set_keep_alive_max_count(settings_.keepAliveMaxRequests);
    // The library binds with SO_REUSEPORT, which a restart right after a crash needs (the
    // dead process's connections still hold the port) but which would also let a second
    // server start on a port in use and silently take half its connections.
    if (settings_.port != 0 && someoneListens(settings_.host, settings_.port)) {
        if (error)
            *error = "another process is already listening on " + settings_.host + ":" +
                     std::to_string(settings_.port);
        return false;
    }
    if (settings_.port == 0) {
        port_ = s.bind_to_any_port(settings_.host);
    } else {
        port_ = s.bind_to_port(settings_.host, settings_.port) ? settings_.port : -1;
    }
    if (port_ > 0) s.widenBacklog(1024);
    if (port_ <= 0) {
        if (error)
            *error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) +
                     " (address in use or not available)";
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // listen_after_bind sets the running flag only once its loop has started.
    for (int i = 0; i < 5000 && !s.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!s.is_running()) {
        stop();
        if (error) *error = "the HTTP server did not start";
        return false;
    }
    return true;
}

void ApiServer::stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool ApiServer::running() const {
    return server_ && server_->is_running();
}

void ApiServer::installRoutes() {
    auto& s = *server_;
    using Resp = httplib::Server::HandlerResponse;

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        tRequestStart = std::chrono::steady_clock::now();
        // cpp-httplib 0.11 compresses answers with brotli at its slowest quality when asked
        // to: a top-30 list then costs ~5 ms of CPU instead of ~0.1 ms, for a few hundred bytes
        // saved. Answers are small, so they go uncompressed. (The request object is the
        // server's own non-const local; only this header is touched.)
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
        if (req.path == "/health") return Resp::Unhandled;
        double wait = 0;
        if (!limiter_->allow(req.remote_addr, tRequestStart, &wait)) {
            const long seconds = std::max(1L, long(std::ceil(wait)));
            res.set_header("Retry-After", std::to_string(seconds));
            sendError(res, errors::make(429, "rate_limited",
                                        "Too many requests; slow down and try again in " +
                                            std::to_string(seconds) + " s."));
            return Resp::Handled;
        }
        if (settings_.appKey && !Secrets::equal(req.get_header_value(eng::net::wire::kAppKeyHeader),
                                                *settings_.appKey)) {
            sendError(res, errors::make(401, "app_key_invalid",
                                        "The application key is missing or wrong."));
            return Resp::Handled;
        }
        return Resp::Unhandled;
    });

    s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                httplib::Response& res) {
        if (!res.body.empty()) return Resp::Unhandled;
        Error e;
        e.status = res.status;
        switch (res.status) {
        case 404:
            e = errors::make(404, "no_route", "There is no such endpoint.");
            break;
        case 405:
            e = errors::make(405, "bad_method", "That method is not allowed here.");
            break;
        case 413:
            e = errors::make(413, "payload_too_large", "The request body is too large.");
            break;
        case 414:
            e = errors::make(414, "uri_too_long", "The request address is too long.");
            break;
        default:
            e = errors::make(res.status, "http_error",
                             "The request failed with status " + std::to_string(res.status) + ".");
        }
        sendError(res, e);
        return Resp::Handled;
    }));

    s.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown exception";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            log(eng::LogLevel::Error, req.method + " " + forLog(req.path) + " failed: " + what);
            sendError(res, errors::internal());
        });

    if (settings_.requestLog) {
        s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - tRequestStart)
                                .count();
            // Path only: secrets travel in headers and bodies, never in the path.
            log(eng::LogLevel::Info, req.remote_addr + " " + req.method + " " + forLog(req.path) +
                                         " " + std::to_string(res.status) + " " +
                                         std::to_string(res.body.size()) + "B " +
                                         std::to_string(us) + "us");
        });
    }

    s.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        if (auto why = service_.health()) {
            log(eng::LogLevel::Error, "Health check: the store does not answer: " + *why);
            sendJson(res, 503, {{"status", "unavailable"}});
            return;
        }
        sendJson(res, 200, {{"status", "ok"}});
    });

    s.Post(kClassRoute, [this](const httplib::Request& req, httplib::Response& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"fields"}, res)) return;
        auto fields = fieldsFrom(*body, res);
        if (!fields) return;
        Record r(req.matches[1]);
        r.fields = std::move(*fields);
        auto out = service_.records().save(r);
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 201, eng::net::wire::recordToJson(out.value()));
    });

    s.Put(kRecordRoute, [this](const httplib::Request& req, httplib::Response& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"fields"}, res)) return;
        auto fields = fieldsFrom(*body, res);
        if (!fields) return;
        Record r(req.matches[1]);
        r.objectId = req.matches[2];
        if (req.has_header(eng::net::wire::kWriteKeyHeader))
            r.writeKey = req.get_header_value(eng::net::wire::kWriteKeyHeader);
        r.fields = std::move(*fields);
        auto out = service_.records().save(r);
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 200, eng::net::wire::recordToJson(out.value()));
    });

    s.Get(kRecordRoute, [this](const httplib::Request& req, httplib::Response& res) {
        eng::net::FindQuery q(req.matches[1]);
        q.whereEqualTo(Record::kObjectIdField, std::string(req.matches[2])).setLimit(1);
        auto out = service_.records().find(q);
        if (!out.ok()) return sendError(res, out.error());
        if (out.value().empty())
            return sendError(res, errors::make(404, "not_found",
                                               "There is no record \"" +
                                                   std::string(req.matches[2]) + "\" of class \"" +
                                                   std::string(req.matches[1]) + "\"."));
        sendJson(res, 200, eng::net::wire::recordToJson(out.value().front()));
    });

    s.Post(R"(/v1/classes/([^/]+)/find)", [this](const httplib::Request& req,
                                                 httplib::Response& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"where", "order", "limit", "skip"}, res)) return;
        eng::net::FindQuery q(req.matches[1]);
        if (auto w = body->find("where"); w != body->end()) {
            if (!w->is_array())
                return sendError(res, errors::invalidQuery("\"where\" must be an array."));
            for (const auto& c : *w) {
                auto v = c.is_object() && c.contains("equalTo")
                             ? eng::net::wire::valueFromJson(c["equalTo"])
                             : std::nullopt;
                if (!c.is_object() || !c.contains("field") || !c["field"].is_string() || !v ||
                    c.size() != 2)
                    return sendError(
                        res, errors::invalidQuery("Each condition must be {\"field\": name, "
                                                  "\"equalTo\": string, number or bool}."));
                q.whereEqualTo(c["field"].get<std::string>(), std::move(*v));
            }
        }
        if (auto o = body->find("order"); o != body->end()) {
            const bool ok = o->is_object() && o->size() == 2 && o->contains("field") &&
                            (*o)["field"].is_string() && o->contains("direction") &&
                            ((*o)["direction"] == "ascending" || (*o)["direction"] == "descending");
            if (!ok)
                return sendError(
                    res, errors::invalidQuery("\"order\" must be {\"field\": name, \"direction\": "
                                              "\"ascending\" or \"descending\"}."));
            if ((*o)["direction"] == "descending")
                q.orderByDescending((*o)["field"]);
            else
                q.orderByAscending((*o)["field"]);
        }
        if (body->contains("limit")) {
            auto limit = intIn(*body, "limit", 0, std::numeric_limits<int>::max(), res);
            if (!limit) return;
            q.setLimit(int(*limit));
        }
        if (body->contains("skip")) {
            auto skip = intIn(*body, "skip", 0, std::numeric_limits<int>::max(), res);
            if (!skip) return;
            q.setSkip(int(*skip));
        }
        auto out = service_.records().find(q);
        if (!out.ok()) return sendError(res, out.error());
        json results = json::array();
        for (const auto& r : out.value())
            results.push_back(eng::net::wire::recordToJson(r));
        sendJson(res, 200, {{"results", std::move(results)}});
    });

    s.Post(R"(/v1/classes/([^/]+)/count)", [this](const httplib::Request& req,
                                                  httplib::Response& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"field", "greaterThan"}, res)) return;
        auto f = body->find("field");
        auto g = body->find("greaterThan");
        std::optional<eng::net::Value> v;
        if (g != body->end()) v = eng::net::wire::valueFromJson(*g);
        if (f == body->end() || !f->is_string() || !v)
            return sendError(res, errors::invalidQuery(
                                      "A count needs {\"field\": name, \"greaterThan\": value}."));
        auto out = service_.records().count({req.matches[1], f->get<std::string>(), *v});
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 200, {{"count", out.value()}});
    });

    auto credentials = [](const json& body, std::string& name, std::string& password) {
        auto n = body.find("userName");
        auto p = body.find("password");
        if (n == body.end() || p == body.end() || !n->is_string() || !p->is_string()) return false;
        name = n->get<std::string>();
        password = p->get<std::string>();
        return true;
    };

    s.Post("/v1/users", [this, credentials](const httplib::Request& req, httplib::Response& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"userName", "password"}, res)) return;
        std::string name, password;
        if (!credentials(*body, name, password))
            return sendError(res, errors::badRequest("A sign-up needs \"userName\" and "
                                                     "\"password\" strings."));
        auto out = service_.accounts().signUp(name, password);
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 201, sessionJson(out.value()));
    });

    s.Post("/v1/sessions",
           [this, credentials](const httplib::Request& req, httplib::Response& res) {
               auto body = bodyObject(req, res);
               if (!body || !onlyKeys(*body, {"userName", "password"}, res)) return;
               std::string name, password;
               if (!credentials(*body, name, password))
                   return sendError(res, errors::badRequest("A log-in needs \"userName\" and "
                                                            "\"password\" strings."));
               auto out = service_.accounts().logIn(name, password);
               if (!out.ok()) return sendError(res, out.error());
               sendJson(res, 200, sessionJson(out.value()));
           });

    s.Get("/v1/sessions/current", [this](const httplib::Request& req, httplib::Response& res) {
        auto out =
            service_.accounts().sessionUser(req.get_header_value(eng::net::wire::kSessionHeader));
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 200, {{"user", userJson(out.value())}});
    });

    s.Delete("/v1/sessions/current", [this](const httplib::Request& req, httplib::Response& res) {
        auto err = service_.accounts().logOut(req.get_header_value(eng::net::wire::kSessionHeader));
        if (err) return sendError(res, *err);
        sendJson(res, 200, json::object());
    });
}

} // namespace backend
