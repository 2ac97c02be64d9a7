/*
 * Turns each backend operation into one JSON request and reads the JSON answer back into records,
 * counts, sessions or errors. The public methods build a path and, where needed, a body, then go
 * through `call`, which serializes the body, hands the text to the subclass's `exchange` and sorts
 * the outcome into a transport error, a service error or a JSON object. `find` and `count` are
 * POSTs but only read, so they are marked repeatable like `sessionUser`; the other calls keep the
 * default that forbids a repeat. An answer with status 2xx but an unexpected shape becomes one
 * common error.
 */
#include "engine/net/ServiceApiTransport.h"

#include "engine/net/WireJson.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace eng::net {
namespace {

using nlohmann::json;

const char* directionName(SortDirection d) {
    return d == SortDirection::Descending ? "descending" : "ascending";
}

// The name is encoded so that it stays a single path segment: "a/b" gives "/v1/classes/a%2Fb".
std::string classPath(const std::string& cls) {
    return "/v1/classes/" + ServiceApiTransport::percentEncode(cls);
}

// The status is 0 although an answer came, so callers tell this case from a network failure by the
// code.
Error malformed() {
    return Error{0, "bad_answer", "The online service sent an answer this game cannot read."};
}

// Both texts must be present as strings; a partly filled user gives none.
std::optional<User> userFromJson(const json& j) {
    auto it = j.find("user");
    if (it == j.end() || !it->is_object()) return std::nullopt;
    auto id = it->find("objectId");
    auto name = it->find("userName");
    if (id == it->end() || name == it->end() || !id->is_string() || !name->is_string())
        return std::nullopt;
    return User{id->get<std::string>(), name->get<std::string>()};
}

} // namespace

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: the bytes C3 A9
// give "%C3%A9". The loop variable is unsigned because a negative char would be invalid for
// `isalnum` and would index `hex` out of range.
std::string ServiceApiTransport::percentEncode(const std::string& s) {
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

// One unreadable record fails the whole answer, so the caller never takes a shortened list for the
// complete one.
Result<std::vector<Record>> ServiceApiTransport::find(size_t w, const FindQuery& q) {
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
    auto r = call(w, "POST", classPath(q.className) + "/find", &body, {}, Repeat::Safe);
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

// The JSON parser types a non-negative whole number as unsigned, which `is_number_integer` accepts
// as well; a count written as 3.0 is refused.
Result<int64_t> ServiceApiTransport::count(size_t w, const CountQuery& q) {
    json body = {{"field", q.field}, {"greaterThan", wire::toJson(q.greaterThan)}};
    auto r = call(w, "POST", classPath(q.className) + "/count", &body, {}, Repeat::Safe);
    if (!r.ok()) return r.error();
    auto it = r.value().find("count");
    if (it == r.value().end() || !it->is_number_integer()) return malformed();
    return it->get<int64_t>();
}

// The object id decides the request: with one, a PUT overwrites that record; without one, a POST
// creates a new record. The result is built from the answer, not from `rec`, so a newly assigned
// id and write key reach the caller through it.
Result<Record> ServiceApiTransport::save(size_t w, const Record& rec) {
    json body = json::object();
    json fields = json::object();
    for (const auto& [name, v] : rec.fields)
        fields[name] = wire::toJson(v);
    body["fields"] = std::move(fields);
    if (rec.replay) body["replay"] = wire::base64Encode(*rec.replay);
    // `Result` has no default constructor, so an empty error fills it until one of the two
    // branches assigns the real outcome.
    Result<json> r = Error{};
    if (rec.objectId) {
        Headers h;
        // The key travels as a header, apart from the fields. Without one the PUT is still sent,
        // and the service decides.
        if (rec.writeKey) h.emplace_back(wire::kWriteKeyHeader, *rec.writeKey);
        r = call(w, "PUT", classPath(rec.className) + "/" + percentEncode(*rec.objectId), &body, h);
    } else {
        r = call(w, "POST", classPath(rec.className), &body, {});
    }
    if (!r.ok()) return r.error();
    auto out = wire::recordFromJson(r.value(), rec.className);
    // A record handed back without its id would be created a second time by the next save, so the
    // id is required here.
    if (!out || !out->objectId) return malformed();
    return std::move(*out);
}

Result<Session> ServiceApiTransport::signUp(size_t w, const std::string& name,
                                            const std::string& pw) {
    return sessionCall(w, "/v1/users", name, pw);
}

Result<Session> ServiceApiTransport::logIn(size_t w, const std::string& name,
                                           const std::string& pw) {
    return sessionCall(w, "/v1/sessions", name, pw);
}

// The sense is the reverse of a `Result`: none means success, a value is the failure.
std::optional<Error> ServiceApiTransport::logOut(size_t w, const std::string& token) {
    auto r = call(w, "DELETE", "/v1/sessions/current", nullptr, {{wire::kSessionHeader, token}});
    if (!r.ok()) return r.error();
    return std::nullopt;
}

Result<User> ServiceApiTransport::sessionUser(size_t w, const std::string& token) {
    auto r = call(w, "GET", "/v1/sessions/current", nullptr, {{wire::kSessionHeader, token}},
                  Repeat::Safe);
    if (!r.ok()) return r.error();
    auto user = userFromJson(r.value());
    if (!user) return malformed();
    return *user;
}

// Sign-up and log-in differ only in the path; both must be answered with a user and a session
// token. The call is not repeatable, since a second sign-up would be a separate request to the
// service.
Result<Session> ServiceApiTransport::sessionCall(size_t w, const std::string& path,
                                                 const std::string& name, const std::string& pw) {
    json body = {{"userName", name}, {"password", pw}};
    auto r = call(w, "POST", path, &body, {});
    if (!r.ok()) return r.error();
    auto user = userFromJson(r.value());
    auto token = r.value().find("sessionToken");
    if (!user || token == r.value().end() || !token->is_string()) return malformed();
    return Session{token->get<std::string>(), *user};
}

// A null `body` leaves the payload empty, which `exchange` takes as no body. On success the result
// is always a JSON object, so callers can look up members without checking for that.
Result<json> ServiceApiTransport::call(size_t w, const char* method, const std::string& path,
                                       const json* body, const Headers& headers, Repeat repeat) {
    std::string payload;
    try {
        if (body) payload = body->dump();
    } catch (const json::type_error&) {
        // JSON carries only UTF-8; sending the text changed would store or find something else
        // than the caller asked for.
        return Error{0, "invalid_text",
                     "The request holds text that is not valid UTF-8, so it was not sent."};
    }
    auto res = exchange(w, method, path, payload, headers, repeat == Repeat::Safe);
    if (!res.ok()) return res.error();
    const int status = res.value().status;
    // The status is judged before the body is parsed, so an error page that is not JSON still
    // gives an error with its status.
    if (status < 200 || status >= 300) return wire::errorFromResponse(status, res.value().body);
    // With exceptions turned off, bad JSON comes back as a discarded value. An empty body ends
    // here too, so even a log-out needs a JSON object as its answer.
    auto j = json::parse(res.value().body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return malformed();
    return j;
}

} // namespace eng::net
