// docs/api.md's table of error codes and the server agree: the test reads the table and makes
// the server answer every status and code it lists, so neither can change without the other.
#include "RawHttp.h"
#include "ServiceTestSupport.h"

#include "backend/ServiceErrors.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace backend::test {
namespace {

using nlohmann::json;

const std::string kKey = "table-test-key-0123456789";

/// (status, code) pairs of the table under "## All error codes".
std::set<std::pair<int, std::string>> documentedErrors() {
    // Read from the source tree at run time, so an edit to the table takes effect without a
    // rebuild.
    std::ifstream in(std::string(PARTYLINE_SOURCE_DIR) + "/docs/api.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    const size_t start = doc.find("## All error codes");
    EXPECT_NE(start, std::string::npos);
    std::set<std::pair<int, std::string>> out;
    // A function that returns a value cannot use ASSERT, so the missing heading is noted above and
    // an empty set goes back; the size check in the test then fails as well.
    if (start == std::string::npos) return out;
    std::istringstream lines(doc.substr(start));
    std::string line;
    // Takes the first two cells of a row. Heading and separator rows have no three-digit status
    // and are skipped. The scan runs from the heading to the end of the document, so a later table
    // with rows of this shape would be counted too.
    static const std::regex row(R"(^\| (\d{3}) \| ([^|]+) \|)");
    static const std::regex code("`([a-z_]+)`");
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const int status = std::stoi(m[1]);
        const std::string codes = m[2];
        // One row may list several codes for its status: a 400 row naming `bad_request` and
        // `invalid_query` gives two pairs, both with 400.
        for (std::sregex_iterator it(codes.begin(), codes.end(), code), end; it != end; ++it)
            out.emplace(status, (*it)[1]);
    }
    return out;
}

// A status of 0 means that no answer came, which matches no documented status.
struct Answer {
    int status = 0;
    json body;
};

/// One request on a connection of its own.
Answer ask(int port, const std::string& method, const std::string& path,
           std::vector<std::string> headers, const std::string& body = "") {
    headers.push_back("Host: x");
    // Sent for an empty body too, as 0, so the server always knows where the request ends.
    headers.push_back("Content-Length: " + std::to_string(body.size()));
    RawConnection c(port);
    c.send(rawRequest(method + " " + path + " HTTP/1.1", headers, body));
    auto a = c.read();
    if (!a) return {};
    // With exceptions off, a body that is not JSON becomes a discarded value; it is no object, so
    // the test's check for an "error" member reports it instead of a throw.
    return {a->status, json::parse(a->body, nullptr, false)};
}

/// What a second connection gets from a server that holds its one allowed connection.
Answer refusedPastTheCap(const ApiServerSettings& api) {
    // The first connection sends a request and reads the answer, so the server has surely counted
    // it before the second one opens. The second sends nothing: the refusal has to come on
    // connecting alone.
    TestDatabase db(StoreKind::Sqlite);
    TestServer s(db, api);
    RawConnection held(s.port());
    held.send(rawRequest("GET /health HTTP/1.1", {"Host: x"}));
    held.read();
    RawConnection extra(s.port());
    auto a = extra.read();
    return a ? Answer{a->status, json::parse(a->body, nullptr, false)} : Answer{};
}

TEST(ErrorTable, EveryDocumentedErrorIsWhatTheServerAnswers) {
    TestDatabase db(StoreKind::Sqlite);
    ApiServerSettings api = testApiSettings(kKey);
    // Small limits keep the oversized triggers cheap: 2000 blanks exceed this body limit, and a
    // filler header of 3000 bytes exceeds the head limit below.
    api.maxBodyBytes = 1024;
    api.maxHeaderBytes = 2048;
    TestServer server(db, api);
    const int port = server.port();
    const std::string key = "X-Partyline-App-Key: " + kKey;
    // The same service with the web game's files beside the API.
    TempDir site;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the web server starts.
    std::ofstream(site.file("index.html")) << "<!doctype html>";
    TestDatabase webDb(StoreKind::Sqlite);
    ApiServerSettings webApi = testApiSettings(kKey);
    webApi.webDir = site.path();
    TestServer webServer(webDb, webApi);
    // Sends to the main server with the right app key, so a refusal comes from what the caller
    // passed and not from the key. `extra` is a copy, which lets the key be added to it.
    auto post = [&](const std::string& path, const std::string& body,
                    std::vector<std::string> extra = {}) {
        extra.push_back(key);
        return ask(port, "POST", path, extra, body);
    };
    const std::string record =
        R"({"fields":{"name":"a","score":1,"characterid":0,"knockout":0,"combo":0}})";
    // Makes a new record for each call and returns its id. The write key triggers need a record
    // that exists, or the answer could be about a missing record instead.
    auto created = [&] {
        auto a = post("/v1/classes/HiScore", record);
        EXPECT_EQ(a.status, 201);
        return a.body.value("objectId", std::string());
    };

    // Starts a server whose replay check refuses every record with the given status and code,
    // posts a valid record and returns the answer. The check keeps `code` as a bare pointer, so
    // callers must pass a string that outlives the server, as the literals below do.
    auto checked = [&](int status, const char* code) {
        TestDatabase other(StoreKind::Sqlite);
        ServiceSettings settings = testServiceSettings();
        settings.replayCheck = [status, code](const ClassSpec&, const eng::net::Fields&,
                                              const std::optional<std::string>&) {
            return std::optional<eng::net::Error>(errors::make(status, code, "refused"));
        };
        TestServer s(other, testApiSettings(kKey), settings);
        return ask(s.port(), "POST", "/v1/classes/HiScore", {key}, record);
    };

    // One way to provoke each error, run only when the table lists its pair. The key holds status
    // and code together because a code may appear under two statuses: too_many_connections is 429
    // for one address and 503 for the whole server. Most triggers share the main server, so what
    // they store stays there for the ones that follow; those that need other limits start a server
    // of their own.
    std::map<std::pair<int, std::string>, std::function<Answer()>> triggers = {
        {{400, "bad_request"}, [&] { return post("/v1/classes/HiScore/count", "{"); }},
        {{400, "invalid_record"},
         [&] { return post("/v1/classes/HiScore", R"({"fields":{"name":null}})"); }},
        {{422, "replay_invalid"},
         [&] {
             // The fields are valid, so only the replay text can be the reason for the refusal.
             return post("/v1/classes/HiScore",
                         R"({"fields":{"name":"a","score":1,"characterid":0,"knockout":0,)"
                         R"("combo":0},"replay":"not base64!"})");
         }},
        // What a replay check answers travels to the client as the table says (the checks
        // themselves, with the real verifier, are in ReplayVerificationTest).
        {{422, "replay_mismatch"}, [&] { return checked(422, "replay_mismatch"); }},
        {{422, "replay_unsupported_version"},
         [&] { return checked(422, "replay_unsupported_version"); }},
        {{503, "verification_busy"}, [&] { return checked(503, "verification_busy"); }},
        {{400, "invalid_query"},
         [&] { return post("/v1/classes/HiScore/find", R"({"order":{"field":"score"}})"); }},
        {{400, "invalid_user_name"},
         [&] { return post("/v1/users", R"({"userName":"a","password":"password123"})"); }},
        {{400, "invalid_password"},
         [&] { return post("/v1/users", R"({"userName":"abc","password":"short"})"); }},
        {{401, "app_key_invalid"},
         [&] { return ask(port, "POST", "/v1/classes/HiScore/count", {}, "{}"); }},
        {{401, "login_failed"},
         [&] { return post("/v1/sessions", R"({"userName":"nobody","password":"password123"})"); }},
        {{401, "session_invalid"},
         [&] {
             return ask(port, "GET", "/v1/sessions/current", {key, "X-Partyline-Session: no"});
         }},
        {{403, "write_key_required"},
         [&] { return ask(port, "PUT", "/v1/classes/HiScore/" + created(), {key}, record); }},
        {{403, "write_key_mismatch"},
         [&] {
             return ask(port, "PUT", "/v1/classes/HiScore/" + created(),
                        {key, "X-Partyline-Write-Key: wrong"}, record);
         }},
        {{404, "unknown_class"},
         [&] { return post("/v1/classes/Nope/count", R"({"field":"a","greaterThan":0})"); }},
        {{404, "not_found"}, [&] { return ask(port, "GET", "/v1/classes/HiScore/none", {key}); }},
        {{404, "no_route"}, [&] { return ask(port, "GET", "/v1/nothing", {key}); }},
        {{404, "no_file"}, [&] { return ask(webServer.port(), "GET", "/missing.js", {}); }},
        {{405, "bad_method"},
         [&] { return ask(port, "DELETE", "/v1/classes/HiScore/count", {key}); }},
        {{409, "user_name_taken"},
         [&] {
             // The first sign-up only takes the name; its answer is not looked at.
             post("/v1/users", R"({"userName":"taken","password":"password123"})");
             return post("/v1/users", R"({"userName":"taken","password":"password123"})");
         }},
        {{413, "payload_too_large"},
         [&] { return post("/v1/classes/HiScore", std::string(2000, ' ')); }},
        {{431, "header_too_large"},
         [&] {
             return post("/v1/classes/HiScore", "{}", {"X-Filler: " + std::string(3000, 'a')});
         }},
        {{429, "login_throttled"},
         [&] {
             // The account exists, so the attempts below fail on the password.
             post("/v1/users", R"({"userName":"locked","password":"password123"})");
             Answer a;
             // Stops at the first 429, so the service's threshold is not fixed here, except that
             // it must come within 20 attempts. If it does not, the last answer goes back and the
             // status check fails.
             for (int i = 0; i < 20 && a.status != 429; ++i)
                 a = post("/v1/sessions", R"({"userName":"locked","password":"wrong-one!"})");
             return a;
         }},
        {{429, "rate_limited"},
         [&] {
             TestDatabase other(StoreKind::Sqlite);
             ApiServerSettings limited = testApiSettings(kKey);
             // With a burst of 1, the first request uses up the allowance, and at 0.01 per second
             // the next one is due only after 100 seconds. The second request is therefore refused
             // even on a slow machine. An unknown route is enough, since it counts against the
             // limit too.
             limited.ratePerSecond = 0.01;
             limited.rateBurst = 1;
             TestServer s(other, limited);
             ask(s.port(), "GET", "/v1/nothing", {key});
             return ask(s.port(), "GET", "/v1/nothing", {key});
         }},
        {{429, "too_many_connections"},
         [&] {
             ApiServerSettings capped = testApiSettings(kKey);
             capped.maxConnectionsPerAddress = 1;
             return refusedPastTheCap(capped);
         }},
        {{503, "too_many_connections"},
         [&] {
             ApiServerSettings full = testApiSettings(kKey);
             full.maxConnections = 1;
             return refusedPastTheCap(full);
         }},
    };
    // The database failing is not something a client can cause; the service tests fail stores
    // on purpose elsewhere.
    const std::set<std::string> notFromOutside = {"internal"};

    const auto documented = documentedErrors();
    // An empty set would let the loop below pass without asking the server anything.
    EXPECT_GT(documented.size(), 15u) << "the table was not found or not read";
    for (const auto& [status, code] : documented) {
        if (notFromOutside.count(code)) continue;
        auto it = triggers.find({status, code});
        // A code newly added to the table lands here until it gets a trigger; the loop goes on, so
        // one run names all such codes.
        if (it == triggers.end()) {
            ADD_FAILURE() << status << " " << code
                          << " is documented, but this test cannot make the server answer it";
            continue;
        }
        const Answer a = it->second();
        EXPECT_EQ(a.status, status) << code;
        // Must end the test rather than go on: `a` is const, and indexing a const JSON object by a
        // key it lacks is undefined.
        ASSERT_TRUE(a.body.is_object() && a.body.contains("error")) << status << " " << code;
        EXPECT_EQ(a.body["error"]["code"], code) << status;
    }
    // The other direction: a trigger whose row was removed from the table, or whose status was
    // changed there, is reported. Only the keys are compared; nothing is sent again.
    for (const auto& [which, trigger] : triggers)
        EXPECT_TRUE(documented.count(which))
            << which.first << " " << which.second << " is answered but not in docs/api.md";
}

} // namespace
} // namespace backend::test
