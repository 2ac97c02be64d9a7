/*
 * Turns an HTTP request into an answer. The constructor fills a table of methods, path patterns
 * and handlers; handle() runs the checks, finds the matching row and lets its handler parse the
 * body, call the service and write the answer. answerWithoutWaiting() is a shortcut for find and
 * count: it either answers or returns none, and the request then goes through handle() with
 * `checked` passed along. Helpers that take an ApiAnswer and return none or false have already
 * written the error into it, so their callers just return; intIn() has one exception.
 */
#include "backend/http/ApiRoutes.h"

#include "backend/ServiceErrors.h"
#include "backend/auth/Secrets.h"
#include "backend/http/JsonWriter.h"
#include "backend/http/RateLimiter.h"
#include "backend/http/StaticSite.h"
#include "engine/net/WireJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace backend {

using eng::net::Error;
using eng::net::Record;
using nlohmann::json;

namespace {

void sendJson(ApiAnswer& res, int status, const json& body) {
    res.status = status;
    // Stored values are checked UTF-8, but an error message may quote a request's address,
    // which can hold any bytes: those become U+FFFD rather than a failed answer.
    res.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
}

void sendError(ApiAnswer& res, const Error& e) {
    // A status of 0 means the error carries no HTTP status of its own, so it goes out as 500.
    sendJson(res, e.status ? e.status : 500, eng::net::wire::errorToJson(e));
}

/// The request body as a JSON object; none (with the answer already set) when it is not one.
std::optional<json> bodyObject(const ApiRequest& req, ApiAnswer& res) {
    // With exceptions off, malformed text comes back as a discarded value, so the usual request is
    // parsed once and nothing is thrown.
    auto j = json::parse(req.body, nullptr, false);
    if (j.is_discarded()) {
        // Parsed again only to say where and why: a number too large for a double, a stray
        // byte, an empty body.
        std::string why;
        try {
            json again = json::parse(req.body);
            (void)again;
        } catch (const json::exception& e) {
            why = e.what();
            if (auto end = why.find("] "); end != std::string::npos) why.erase(0, end + 2);
        }
        sendError(res, errors::badRequest("The request body is not valid JSON" +
                                          (why.empty() ? std::string() : " (" + why + ")") + "."));
        return std::nullopt;
    }
    // Valid JSON such as [] or 3 stops here, so callers can use find() and items() as on an
    // object.
    if (!j.is_object()) {
        sendError(res, errors::badRequest("The request body must be a JSON object."));
        return std::nullopt;
    }
    return j;
}

/// Rejects keys the request form does not have, so that a misspelt option is not ignored.
bool onlyKeys(const json& j, std::initializer_list<const char*> keys, ApiAnswer& res) {
    // Names are compared exactly, so "Limit" is refused where "limit" is allowed. A key that is
    // missing passes: the callers check for those they need.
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

std::optional<eng::net::Fields> fieldsFrom(const json& body, ApiAnswer& res) {
    auto it = body.find("fields");
    // A missing "fields" and one that is not an object get the same answer; an empty object passes
    // this step.
    if (it == body.end() || !it->is_object()) {
        sendError(res, errors::badRequest("The request needs a \"fields\" object."));
        return std::nullopt;
    }
    eng::net::Fields out;
    for (auto& [name, v] : it->items()) {
        // One value that cannot be converted refuses the whole request, so a record is never saved
        // with some of its fields left out.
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

// The optional "replay" member: a run capsule in base64, bounded before it is decoded.
bool replayFrom(const json& body, Record& r, ApiAnswer& res) {
    auto it = body.find("replay");
    // Without the key the record keeps no replay and the request is fine; a null counts as present
    // and is refused below.
    if (it == body.end()) return true;
    std::optional<std::string> bytes;
    // Padded base64 writes each started group of 3 bytes as 4 characters. With a limit of 10 bytes
    // the text could have (10 + 2) / 3 * 4 = 16 characters; longer text is refused without being
    // decoded. The decoder gets the byte limit as well, since 16 characters can hold up to 12
    // bytes.
    if (it->is_string() &&
        it->get_ref<const std::string&>().size() <= (eng::net::wire::kMaxReplayBytes + 2) / 3 * 4)
        bytes =
            eng::net::wire::base64Decode(it->get<std::string>(), eng::net::wire::kMaxReplayBytes);
    if (!bytes) {
        sendError(res,
                  errors::make(422, "replay_invalid",
                               "\"replay\" must be a run capsule in base64, at most " +
                                   std::to_string(eng::net::wire::kMaxReplayBytes) + " bytes."));
        return false;
    }
    r.replay = std::move(*bytes);
    return true;
}

// An integer from lo to hi, both included. None has two meanings: the key is absent and `res` is
// untouched, or the value is wrong and `res` holds the error. A caller has to test for the key
// first to tell them apart. `hi` must not be negative, as it is compared as unsigned below.
std::optional<int64_t> intIn(const json& j, const char* key, int64_t lo, int64_t hi,
                             ApiAnswer& res) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    // The JSON type decides, not the value: 5 is taken, while 5.0 is a floating-point number and
    // is refused.
    if (it->is_number_integer() || it->is_number_unsigned()) {
        // Compared before the conversion to signed, which would turn 18446744073709551615 into -1
        // and let it pass wherever lo is negative. The empty branch goes on to the error below.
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

/// The body of a find as a query; none (with the answer already set) when it is not a valid one.
std::optional<eng::net::FindQuery> findQuery(const ApiRequest& req, const std::string& className,
                                             ApiAnswer& res) {
    auto body = bodyObject(req, res);
    if (!body || !onlyKeys(*body, {"where", "order", "limit", "skip"}, res)) return std::nullopt;
    eng::net::FindQuery q(className);
    // Writes the error and returns nullopt, so that each refusal below is a single return
    // statement.
    auto refuse = [&](const Error& e) {
        sendError(res, e);
        return std::nullopt;
    };
    if (auto w = body->find("where"); w != body->end()) {
        if (!w->is_array()) return refuse(errors::invalidQuery("\"where\" must be an array."));
        for (const auto& c : *w) {
            // contains() comes first because operator[] on a const object must not be given a key
            // that is absent.
            auto v = c.is_object() && c.contains("equalTo")
                         ? eng::net::wire::valueFromJson(c["equalTo"])
                         : std::nullopt;
            // Both names are known to be present by the time the size is tested, so a size of 2
            // leaves no room for a third, unknown key.
            if (!c.is_object() || !c.contains("field") || !c["field"].is_string() || !v ||
                c.size() != 2)
                return refuse(errors::invalidQuery("Each condition must be {\"field\": name, "
                                                   "\"equalTo\": string, number or bool}."));
            q.whereEqualTo(c["field"].get<std::string>(), std::move(*v));
        }
    }
    if (auto o = body->find("order"); o != body->end()) {
        // The tests run left to right, so each [] is reached only after contains() has found its
        // key.
        const bool ok = o->is_object() && o->size() == 2 && o->contains("field") &&
                        (*o)["field"].is_string() && o->contains("direction") &&
                        ((*o)["direction"] == "ascending" || (*o)["direction"] == "descending");
        if (!ok)
            return refuse(errors::invalidQuery("\"order\" must be {\"field\": name, \"direction\": "
                                               "\"ascending\" or \"descending\"}."));
        // Only two directions got past the check above, so anything else here is "ascending".
        if ((*o)["direction"] == "descending")
            q.orderByDescending((*o)["field"]);
        else
            q.orderByAscending((*o)["field"]);
    }
    // Tested before intIn(), so that none from it can only mean a bad value. Without the key the
    // query keeps its own default.
    if (body->contains("limit")) {
        auto limit = intIn(*body, "limit", 0, std::numeric_limits<int>::max(), res);
        if (!limit) return std::nullopt;
        // The range given above ends at the largest int, so the cast loses nothing.
        q.setLimit(int(*limit));
    }
    if (body->contains("skip")) {
        auto skip = intIn(*body, "skip", 0, std::numeric_limits<int>::max(), res);
        if (!skip) return std::nullopt;
        q.setSkip(int(*skip));
    }
    return q;
}

std::optional<eng::net::CountQuery> countQuery(const ApiRequest& req, const std::string& className,
                                               ApiAnswer& res) {
    auto body = bodyObject(req, res);
    if (!body || !onlyKeys(*body, {"field", "greaterThan"}, res)) return std::nullopt;
    auto f = body->find("field");
    auto g = body->find("greaterThan");
    std::optional<eng::net::Value> v;
    if (g != body->end()) v = eng::net::wire::valueFromJson(*g);
    // Both keys are required. `v` is empty when "greaterThan" is missing as well as when its value
    // has no wire form, so one test covers both.
    if (f == body->end() || !f->is_string() || !v) {
        sendError(res, errors::invalidQuery("A count needs {\"field\": name, "
                                            "\"greaterThan\": value}."));
        return std::nullopt;
    }
    return eng::net::CountQuery{className, f->get<std::string>(), *v};
}

/// {"results":[...]}, written straight into the answer.
void sendResults(ApiAnswer& res, const RecordService::Shared& records) {
    res.status = 200;
    res.body.clear();
    // A guess that saves regrowing the string: 100 records reserve 24 + 16000 bytes. Longer
    // records still fit, as the string grows when it must.
    res.body.reserve(24 + records.size() * 160);
    res.body += "{\"results\":[";
    for (size_t i = 0; i < records.size(); ++i) {
        // A comma goes before each record but the first, so no records give {"results":[]}.
        if (i) res.body += ',';
        fastjson::appendRecord(res.body, *records[i]);
    }
    res.body += "]}";
}

void sendCount(ApiAnswer& res, int64_t count) {
    res.status = 200;
    // Digits need no escaping, so the text is built without a JSON object.
    res.body = "{\"count\":" + std::to_string(count) + "}";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The path's segments with %XX decoded (the query, if any, dropped); none when an escape is
/// broken.
std::optional<std::vector<std::string>> segmentsOf(std::string_view target) {
    // Without a '?' find() gives npos and substr keeps the whole target.
    target = target.substr(0, target.find('?'));
    if (target.empty() || target.front() != '/') return std::nullopt;
    std::vector<std::string> out;
    out.reserve(6); // every route has fewer: one allocation per request, not three
    size_t start = 1;
    while (true) {
        // The last segment has no '/' after it: find() gives npos, which min() turns into the
        // target's length. "/v1/classes/Run%20A?x=1" becomes "v1", "classes", "Run A".
        const size_t end = std::min(target.find('/', start), target.size());
        std::string seg;
        for (size_t i = start; i < end; ++i) {
            if (target[i] != '%') {
                seg += target[i];
                continue;
            }
            // Both digits must lie inside this segment: "%4" at its end is refused, "%41" becomes
            // "A".
            if (i + 2 >= end) return std::nullopt;
            const int hi = hexDigit(target[i + 1]), lo = hexDigit(target[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Decoded after the split, so "a%2Fb" stays one segment, "a/b", and an id may contain
            // a slash.
            seg += char(hi * 16 + lo);
            i += 2;
        }
        // Empty segments are kept: "/" gives one empty segment and "/v1/" gives "v1" and an empty
        // one. The list is therefore never empty, and a trailing slash makes a different path.
        out.push_back(std::move(seg));
        if (end >= target.size()) break;
        start = end + 1;
    }
    return out;
}

// Ignores case for ASCII letters only, whatever the locale, as HTTP header names need.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A missing header and an empty one look the same to the caller; use header() where that matters.
std::string headerOr(const ApiRequest& req, const char* name) {
    const std::string* v = req.header(name);
    return v ? *v : std::string();
}

// Picks the members to send by name, so that a field added to User does not reach clients by
// itself.
json userJson(const eng::net::User& u) {
    return {{"objectId", u.objectId}, {"userName", u.userName}};
}

json sessionJson(const eng::net::Session& s) {
    return {{"user", userJson(s.user)}, {"sessionToken", s.token}};
}

} // namespace

// Null when there is no such header; the first one wins when it is repeated. The pointer leads
// into the request and lasts only as long as its headers do.
const std::string* ApiRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (sameLetters(k, name)) return &v;
    return nullptr;
}

ApiRoutes::ApiRoutes(Service& service, std::optional<std::string> appKey, double ratePerSecond,
                     double rateBurst, LogSink log)
    : service_(service), appKey_(std::move(appKey)),
      limiter_(std::make_unique<RateLimiter>(ratePerSecond, rateBurst)), log_(std::move(log)) {
    // The handlers capture `this`, so the object has to stay at one address from here on.
    installHealthRoute();
    installRecordRoutes();
    installFindRoutes();
    installAccountRoutes();
}

// Defined here, where RateLimiter is a complete type, because destroying limiter_ needs that.
ApiRoutes::~ApiRoutes() = default;

// True for a sign-up or a log-in, judged by method and path alone, so it can be asked before the
// body is looked at. "/v1/sessions/current" has three segments and does not count.
bool ApiRoutes::hashesAPassword(const ApiRequest& req) {
    if (req.method != "POST") return false;
    auto segments = segmentsOf(req.target);
    return segments && segments->size() == 2 && (*segments)[0] == "v1" &&
           ((*segments)[1] == "users" || (*segments)[1] == "sessions");
}

ApiAnswer ApiRoutes::errorAnswer(const Error& e) {
    ApiAnswer a;
    sendError(a, e);
    return a;
}

std::string ApiRoutes::forLog(std::string_view path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters; they
    // are copied as they are.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) {
            // A line feed becomes the four characters \x0A, so a path with %0A in it cannot start
            // a line of its own in the log.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// The decoded path without its query, for log lines. A target that cannot be split is logged as it
// came, with control characters still escaped.
std::string ApiRoutes::pathForLog(std::string_view target) {
    auto segments = segmentsOf(target);
    if (!segments) return forLog(target);
    std::string path;
    for (const auto& s : *segments)
        path += "/" + s;
    return forLog(path);
}

// A pattern must start with '/' and hold no broken escape, as the result of the split is used
// without a test. A segment that is exactly "*" matches any one segment and becomes a parameter.
void ApiRoutes::add(const char* method, std::string_view pattern, Handler handler) {
    Route r{method, {}, std::move(handler)};
    auto segments = segmentsOf(pattern);
    r.pattern = std::move(*segments);
    routes_.push_back(std::move(r));
}

// Nothing thrown by a route leaves here: the cause goes to the log and the client gets the general
// 500. `checked` says that answerWithoutWaiting() has already passed this request through the rate
// limit and key check.
ApiAnswer ApiRoutes::handle(const ApiRequest& req, bool checked) const {
    try {
        return route(req, checked);
    } catch (const std::exception& e) {
        if (log_)
            log_(eng::LogLevel::Error,
                 req.method + " " + pathForLog(req.target) + " failed: " + std::string(e.what()));
    } catch (...) {
        if (log_) log_(eng::LogLevel::Error, req.method + " " + pathForLog(req.target) + " failed");
    }
    return errorAnswer(errors::internal());
}

std::optional<ApiAnswer> ApiRoutes::checkBeforeRoute(const ApiRequest& req) const {
    double wait = 0;
    // Comes before the key check, so requests with a wrong key use up their address's allowance
    // too.
    if (!limiter_->allow(req.remoteAddress, req.arrived, &wait)) {
        // Whole seconds, rounded up and at least 1: a wait of 2.3 s is announced as 3 and one of
        // 0.2 s as 1, so a client that obeys does not come back early.
        const long seconds = std::max(1L, long(std::ceil(wait)));
        ApiAnswer res = errorAnswer(errors::make(429, "rate_limited",
                                                 "Too many requests; slow down and try again in " +
                                                     std::to_string(seconds) + " s."));
        res.headers.emplace_back("Retry-After", std::to_string(seconds));
        return res;
    }
    // Without a configured key nothing is compared. A missing header is compared as an empty
    // string and refused like any wrong key.
    if (appKey_ && !Secrets::equal(headerOr(req, eng::net::wire::kAppKeyHeader), *appKey_))
        return errorAnswer(
            errors::make(401, "app_key_invalid", "The application key is missing or wrong."));
    return std::nullopt;
}

std::optional<ApiAnswer> ApiRoutes::answerWithoutWaiting(const ApiRequest& req,
                                                         bool& checked) const {
    // Set first, so that each return before the checks leaves them to handle().
    checked = false;
    try {
        // Only the board's reads: POST /v1/classes/<class>/find and .../count.
        if (req.method != "POST") return std::nullopt;
        auto segments = segmentsOf(req.target);
        if (!segments || segments->size() != 4 || (*segments)[0] != "v1" ||
            (*segments)[1] != "classes")
            return std::nullopt;
        const std::string& what = (*segments)[3];
        if (what != "find" && what != "count") return std::nullopt;
        // The checks are in memory too; a refusal is answered here.
        if (auto refused = checkBeforeRoute(req)) return std::move(*refused);
        // From here on none still means "go to handle()", but the rate limit has been charged and
        // must not be charged again.
        checked = true;
        ApiAnswer res;
        if (what == "count") {
            auto q = countQuery(req, (*segments)[2], res);
            // `res` already holds the error; a malformed query is a final answer and does not need
            // handle().
            if (!q) return res;
            auto n = service_.records().countWithoutWaiting(*q);
            // The records could not answer at once. handle() parses the body again and asks the
            // call that may wait.
            if (!n) return std::nullopt;
            sendCount(res, *n);
            return res;
        }
        auto q = findQuery(req, (*segments)[2], res);
        if (!q) return res;
        auto found = service_.records().findWithoutWaiting(*q);
        if (!found) return std::nullopt;
        sendResults(res, *found);
        return res;
    } catch (const std::exception&) {
        // Whatever failed here (memory, most likely) is tried again, and logged, by handle().
        return std::nullopt;
    }
}

ApiAnswer ApiRoutes::route(const ApiRequest& req, bool checked) const {
    auto segments = segmentsOf(req.target);
    if (!segments)
        return errorAnswer(errors::badRequest("The request address is not a valid path."));
    // The health check is for load balancers: no key, no rate limit.
    const bool health = segments->size() == 1 && (*segments)[0] == "health";
    // The web game's page and files are public (the page itself carries the key it sends):
    // no key, and outside the API's rate limit, which a page load of a few files would meet.
    if (site_ && req.method == "GET" && !health && (segments->empty() || (*segments)[0] != "v1")) {
        auto page = site_->answer(req.target, headerOr(req, "Accept-Encoding"),
                                  headerOr(req, "If-None-Match"));
        // The site's own 404 is replaced by the JSON error that the rest of the API uses; other
        // statuses and their headers pass through.
        if (page.status == 404)
            return errorAnswer(errors::make(404, "no_file", "The web game has no such file."));
        ApiAnswer a;
        a.status = page.status;
        a.headers = std::move(page.headers);
        // A page without a body, whatever its status, leaves the answer's body empty.
        if (page.body) a.body = *page.body;
        return a;
    }
    if (!health && !checked)
        if (auto refused = checkBeforeRoute(req)) return std::move(*refused);

    std::string allowed;
    for (const Route& r : routes_) {
        // "*" stands for exactly one segment, so paths of another length cannot match.
        if (r.pattern.size() != segments->size()) continue;
        Params params;
        bool match = true;
        for (size_t i = 0; i < r.pattern.size() && match; ++i) {
            if (r.pattern[i] == "*")
                params.push_back((*segments)[i]);
            else
                match = r.pattern[i] == (*segments)[i];
        }
        if (!match) continue;
        // The first row that fits both path and method answers, and the search ends there.
        if (r.method == req.method) {
            ApiAnswer res;
            r.handler(req, params, res);
            return res;
        }
        // The path fits but the method does not, so the method is noted once for the 405. DELETE
        // on "/v1/classes/Run/find" fits the PUT and GET rows for a record and the POST row for
        // find, which gives "PUT, GET, POST".
        if (allowed.find(r.method) == std::string::npos)
            allowed += (allowed.empty() ? "" : ", ") + r.method;
    }
    // No row had this path, whatever the method: 404. Otherwise the address exists and the answer
    // is 405.
    if (allowed.empty())
        return errorAnswer(errors::make(404, "no_route", "There is no such endpoint."));
    ApiAnswer res = errorAnswer(
        errors::make(405, "bad_method",
                     req.method + " is not allowed here; this address takes " + allowed + "."));
    // HTTP requires a 405 to name the methods the address does take.
    res.headers.emplace_back("Allow", allowed);
    return res;
}

void ApiRoutes::installHealthRoute() {
    add("GET", "/health", [this](const ApiRequest&, const Params&, ApiAnswer& res) {
        if (auto why = service_.health()) {
            if (log_)
                log_(eng::LogLevel::Error, "Health check: the store does not answer: " + *why);
            // The reason is logged above but not sent, since this endpoint answers without a key.
            sendJson(res, 503, {{"status", "unavailable"}});
            return;
        }
        sendJson(res, 200, {{"status", "ok"}});
    });
}

void ApiRoutes::installRecordRoutes() {
    add("POST", "/v1/classes/*", [this](const ApiRequest& req, const Params& p, ApiAnswer& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"fields", "replay"}, res)) return;
        auto fields = fieldsFrom(*body, res);
        if (!fields) return;
        // The class comes from the path and no id is set, which is how a new record differs from
        // the PUT below.
        Record r(p[0]);
        r.fields = std::move(*fields);
        if (!replayFrom(*body, r, res)) return;
        auto out = service_.records().save(r);
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 201, eng::net::wire::recordToJson(out.value()));
    });

    add("PUT", "/v1/classes/*/*", [this](const ApiRequest& req, const Params& p, ApiAnswer& res) {
        auto body = bodyObject(req, res);
        if (!body || !onlyKeys(*body, {"fields", "replay"}, res)) return;
        auto fields = fieldsFrom(*body, res);
        if (!fields) return;
        Record r(p[0]);
        if (!replayFrom(*body, r, res)) return;
        r.objectId = p[1];
        // Without the header the write key stays unset and the request still goes to save(), which
        // gives the verdict.
        if (const std::string* key = req.header(eng::net::wire::kWriteKeyHeader)) r.writeKey = *key;
        r.fields = std::move(*fields);
        auto out = service_.records().save(r);
        if (!out.ok()) return sendError(res, out.error());
        sendJson(res, 200, eng::net::wire::recordToJson(out.value()));
    });

    add("GET", "/v1/classes/*/*", [this](const ApiRequest&, const Params& p, ApiAnswer& res) {
        eng::net::FindQuery q(p[0]);
        // Reading one record is a find on its id, so it follows the same path as other queries.
        q.whereEqualTo(Record::kObjectIdField, p[1]).setLimit(1);
        auto out = service_.records().find(q);
        if (!out.ok()) return sendError(res, out.error());
        // A find without a match is a success with an empty list; here it has to become a 404, and
        // front() below needs a record.
        if (out.value().empty())
            return sendError(res, errors::make(404, "not_found",
                                               "There is no record \"" + p[1] + "\" of class \"" +
                                                   p[0] + "\"."));
        sendJson(res, 200, eng::net::wire::recordToJson(out.value().front()));
    });
}

void ApiRoutes::installFindRoutes() {
    add("POST", "/v1/classes/*/find",
        [this](const ApiRequest& req, const Params& p, ApiAnswer& res) {
            auto q = findQuery(req, p[0], res);
            if (!q) return;
            // Gives shared records, which sendResults() writes out without building a JSON tree
            // for them.
            auto out = service_.records().findShared(*q);
            if (!out.ok()) return sendError(res, out.error());
            sendResults(res, out.value());
        });

    add("POST", "/v1/classes/*/count",
        [this](const ApiRequest& req, const Params& p, ApiAnswer& res) {
            auto q = countQuery(req, p[0], res);
            if (!q) return;
            auto out = service_.records().count(*q);
            if (!out.ok()) return sendError(res, out.error());
            sendCount(res, out.value());
        });
}

void ApiRoutes::installAccountRoutes() {
    // Used by sign-up and log-in alike. False leaves both strings untouched, and each route words
    // its own error. The handlers capture it by value because they outlive this function.
    auto credentials = [](const json& body, std::string& name, std::string& password) {
        auto n = body.find("userName");
        auto p = body.find("password");
        if (n == body.end() || p == body.end() || !n->is_string() || !p->is_string()) return false;
        name = n->get<std::string>();
        password = p->get<std::string>();
        return true;
    };

    add("POST", "/v1/users",
        [this, credentials](const ApiRequest& req, const Params&, ApiAnswer& res) {
            auto body = bodyObject(req, res);
            if (!body || !onlyKeys(*body, {"userName", "password"}, res)) return;
            std::string name, password;
            if (!credentials(*body, name, password))
                return sendError(res, errors::badRequest("A sign-up needs \"userName\" and "
                                                         "\"password\" strings."));
            auto out = service_.accounts().signUp(name, password);
            if (!out.ok()) return sendError(res, out.error());
            // Signing up also opens a session, so the client has its token without a separate
            // log-in.
            sendJson(res, 201, sessionJson(out.value()));
        });

    add("POST", "/v1/sessions",
        [this, credentials](const ApiRequest& req, const Params&, ApiAnswer& res) {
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

    add("GET", "/v1/sessions/current",
        [this](const ApiRequest& req, const Params&, ApiAnswer& res) {
            // A missing session header is passed on as an empty token, and the account service
            // decides what to answer.
            auto out =
                service_.accounts().sessionUser(headerOr(req, eng::net::wire::kSessionHeader));
            if (!out.ok()) return sendError(res, out.error());
            sendJson(res, 200, {{"user", userJson(out.value())}});
        });

    add("DELETE", "/v1/sessions/current",
        [this](const ApiRequest& req, const Params&, ApiAnswer& res) {
            auto err = service_.accounts().logOut(headerOr(req, eng::net::wire::kSessionHeader));
            // Here a value means failure, unlike the results with ok() in the other handlers.
            if (err) return sendError(res, *err);
            // json::object() gives {}; a default json value would be sent as null.
            sendJson(res, 200, json::object());
        });
}

} // namespace backend
