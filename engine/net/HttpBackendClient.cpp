#include "engine/net/HttpBackendClient.h"

#include "engine/core/Log.h"
#include "engine/net/WireJson.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

namespace eng::net {
namespace {

using nlohmann::json;

std::string percentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

const char* directionName(SortDirection d) {
    return d == SortDirection::Descending ? "descending" : "ascending";
}

class HttpTransport : public BackendTransport {
public:
    HttpTransport(const HttpClientSettings& s, size_t workers)
        : address_(s.serviceAddress), addressValid_(validAddress(s.serviceAddress)),
          maxAnswerBytes_(std::max<size_t>(1024, s.maxAnswerBytes)) {
        if (!addressValid_) {
            Log::error("The online service address \"" + address_ +
                       "\" is not an http:// or https:// address; online calls will fail.");
            return;
        }
        // A header value ends at a line break: a key holding one would send lines of its own.
        if (std::any_of(s.appKey.begin(), s.appKey.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
            Log::error("The online application key holds a line break or another control "
                       "character; online calls will fail until the setting is corrected.");
            addressValid_ = false;
            unusable_ = "The online application key in the settings holds a control character.";
            return;
        }
        setTimeout(s.timeout);
        for (size_t i = 0; i < workers; ++i) {
            auto c = std::make_unique<httplib::Client>(address_);
            c->set_tcp_nodelay(true);
            c->set_keep_alive(true);
            c->set_default_headers({{wire::kAppKeyHeader, s.appKey}});
            // https: the certificate is checked against the system's store (and the host name
            // against it), or against the pinned certificate of a self-hosted service.
            c->enable_server_certificate_verification(true);
            if (!s.pinnedCertificateFile.empty()) c->set_ca_cert_path(s.pinnedCertificateFile);
            clients_.push_back(std::move(c));
        }
    }

    void setTimeout(std::chrono::milliseconds t) override { timeoutMs_ = t.count(); }

    void interrupt() override {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        for (auto& c : clients_)
            c->stop();
    }

    Result<std::vector<Record>> find(size_t w, const FindQuery& q) override {
        json body = json::object();
        json where = json::array();
        for (const auto& c : q.equalTo)
            where.push_back({{"field", c.field}, {"equalTo", wire::toJson(c.value)}});
        body["where"] = std::move(where);
        if (q.order)
            body["order"] = {{"field", q.order->field},
                             {"direction", directionName(q.order->direction)}};
        if (q.limit) body["limit"] = *q.limit;
        body["skip"] = q.skip;
        auto r = call(w, "POST", classPath(q.className) + "/find", &body, {});
        if (!r.ok()) return r.error();
        const json& j = r.value();
        if (!j.contains("results") || !j["results"].is_array()) return malformed();
        std::vector<Record> out;
        for (const auto& item : j["results"]) {
            auto rec = wire::recordFromJson(item, q.className);
            if (!rec) return malformed();
            out.push_back(std::move(*rec));
        }
        return out;
    }

    Result<int64_t> count(size_t w, const CountQuery& q) override {
        json body = {{"field", q.field}, {"greaterThan", wire::toJson(q.greaterThan)}};
        auto r = call(w, "POST", classPath(q.className) + "/count", &body, {});
        if (!r.ok()) return r.error();
        auto it = r.value().find("count");
        if (it == r.value().end() || !it->is_number_integer()) return malformed();
        return it->get<int64_t>();
    }

    Result<Record> save(size_t w, const Record& rec) override {
        json body = json::object();
        json fields = json::object();
        for (const auto& [name, v] : rec.fields)
            fields[name] = wire::toJson(v);
        body["fields"] = std::move(fields);
        Result<json> r = Error{};
        if (rec.objectId) {
            httplib::Headers h;
            if (rec.writeKey) h.emplace(wire::kWriteKeyHeader, *rec.writeKey);
            r = call(w, "PUT", classPath(rec.className) + "/" + percentEncode(*rec.objectId), &body,
                     h);
        } else {
            r = call(w, "POST", classPath(rec.className), &body, {});
        }
        if (!r.ok()) return r.error();
        auto out = wire::recordFromJson(r.value(), rec.className);
        if (!out || !out->objectId) return malformed();
        return std::move(*out);
    }

    Result<Session> signUp(size_t w, const std::string& name, const std::string& pw) override {
        return sessionCall(w, "/v1/users", name, pw);
    }

    Result<Session> logIn(size_t w, const std::string& name, const std::string& pw) override {
        return sessionCall(w, "/v1/sessions", name, pw);
    }

    std::optional<Error> logOut(size_t w, const std::string& token) override {
        auto r =
            call(w, "DELETE", "/v1/sessions/current", nullptr, {{wire::kSessionHeader, token}});
        if (!r.ok()) return r.error();
        return std::nullopt;
    }

    Result<User> sessionUser(size_t w, const std::string& token) override {
        auto r = call(w, "GET", "/v1/sessions/current", nullptr, {{wire::kSessionHeader, token}});
        if (!r.ok()) return r.error();
        auto user = userFromJson(r.value());
        if (!user) return malformed();
        return *user;
    }

private:
    static bool validAddress(const std::string& a) {
        return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0;
    }

    static std::string classPath(const std::string& cls) {
        return "/v1/classes/" + percentEncode(cls);
    }

    static Error malformed() {
        return Error{0, "bad_answer", "The online service sent an answer this game cannot read."};
    }

    static std::optional<User> userFromJson(const json& j) {
        auto it = j.find("user");
        if (it == j.end() || !it->is_object()) return std::nullopt;
        auto id = it->find("objectId");
        auto name = it->find("userName");
        if (id == it->end() || name == it->end() || !id->is_string() || !name->is_string())
            return std::nullopt;
        return User{id->get<std::string>(), name->get<std::string>()};
    }

    Result<Session> sessionCall(size_t w, const std::string& path, const std::string& name,
                                const std::string& pw) {
        json body = {{"userName", name}, {"password", pw}};
        auto r = call(w, "POST", path, &body, {});
        if (!r.ok()) return r.error();
        auto user = userFromJson(r.value());
        auto token = r.value().find("sessionToken");
        if (!user || token == r.value().end() || !token->is_string()) return malformed();
        return Session{token->get<std::string>(), *user};
    }

    Result<json> call(size_t w, const char* method, const std::string& path, const json* body,
                      const httplib::Headers& headers) {
        if (!addressValid_)
            return Error{0, "unavailable",
                         unusable_.empty()
                             ? "The online service address \"" + address_ + "\" is not usable."
                             : unusable_};
        {
            // Nothing new starts once the client is closing.
            std::lock_guard lock(mutex_);
            if (interrupted_) return Error{0, "cancelled", "The call was cancelled."};
        }
        httplib::Client& c = *clients_[w % clients_.size()];
        // A little past the call's deadline: the deadline is what the caller sees; these only
        // free the worker of a call already reported as timed out.
        const long long ms = std::max<long long>(1, timeoutMs_.load()) + 250;
        const time_t sec = time_t(ms / 1000), usec = time_t((ms % 1000) * 1000);
        c.set_connection_timeout(sec, usec);
        c.set_read_timeout(sec, usec);
        c.set_write_timeout(sec, usec);
        std::string payload;
        try {
            if (body) payload = body->dump();
        } catch (const json::type_error&) {
            // JSON carries only UTF-8; sending the text changed would store or find something
            // else than the caller asked for.
            return Error{0, "invalid_text",
                         "The request holds text that is not valid UTF-8, so it was not sent."};
        }
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.headers = headers;
        if (req.method == "PUT" || req.method == "POST") {
            req.body = std::move(payload);
            req.set_header("Content-Type", "application/json");
        }
        // The answer is read into memory up to a bound: a broken or hostile service cannot
        // make the game grow without end.
        std::string answer;
        bool tooLarge = false;
        req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
            if (answer.size() + n > maxAnswerBytes_) {
                tooLarge = true;
                return false;
            }
            answer.append(data, n);
            return true;
        };
        httplib::Response res;
        httplib::Error error = httplib::Error::Success;
        const bool sent = c.send(req, res, error);
        if (tooLarge)
            return Error{0, "bad_answer",
                         "The online service sent an answer larger than " +
                             std::to_string(maxAnswerBytes_) + " bytes."};
        if (!sent) return transportError(error);
        const int status = res.status;
        if (status < 200 || status >= 300) return wire::errorFromResponse(status, answer);
        auto j = json::parse(answer, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return malformed();
        return j;
    }

    Error transportError(httplib::Error e) {
        {
            std::lock_guard lock(mutex_);
            if (interrupted_) return Error{0, "cancelled", "The call was cancelled."};
        }
        switch (e) {
        case httplib::Error::Connection:
            return Error{0, "unavailable",
                         "Could not connect to the online service at " + address_ + "."};
        case httplib::Error::ConnectionTimeout:
            return Error{0, "timeout", "The online service at " + address_ + " did not answer."};
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLServerVerification:
            return Error{0, "unavailable",
                         "The secure connection to the online service at " + address_ +
                             " failed: its certificate could not be verified (" +
                             httplib::to_string(e) + ")."};
        default:
            return Error{0, "network",
                         "The connection to the online service failed (" + httplib::to_string(e) +
                             ")."};
        }
    }

    std::string address_;
    bool addressValid_;
    std::string unusable_;
    size_t maxAnswerBytes_;
    std::atomic<long long> timeoutMs_{10000};
    std::mutex mutex_;
    bool interrupted_ = false;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

} // namespace

HttpBackendClient::HttpBackendClient(const HttpClientSettings& settings)
    : AsyncBackendClient(std::make_unique<HttpTransport>(settings, settings.connections),
                         settings.files, settings.connections, settings.timeout) {}

} // namespace eng::net
