// What the HTTP front adds to the service: the application key, limits, JSON errors.
#include "RawHttp.h"
#include "ServiceTestSupport.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace backend::test {
namespace {

using nlohmann::json;

const char* kKeyHeader = "X-Partyline-App-Key";

// Parsing runs with exceptions off, so a body that is not JSON fails the expectation and gives a
// null value instead of throwing. Looking up "code" in that null finds null, which fails the
// caller's comparison as well.
json errorOf(const httplib::Result& r) {
    EXPECT_TRUE(r);
    // An EXPECT does not stop the function, so a request that got no answer has to return here,
    // before r is dereferenced.
    if (!r) return {};
    auto j = json::parse(r->body, nullptr, false);
    EXPECT_TRUE(j.is_object() && j.contains("error")) << r->body;
    return j.is_object() && j.contains("error") ? j["error"] : json();
}

class HttpFront : public testing::Test {
protected:
    // Each test calls this itself, after adjusting the settings it needs; until then server_ and
    // http_ are null. The server is built first because the client needs its port.
    void start(ApiServerSettings api = testApiSettings()) {
        server_ = std::make_unique<TestServer>(db_, api);
        http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
        // Small requests go out at once rather than waiting for earlier data to be acknowledged,
        // which keeps the timed tests quick.
        http_->set_tcp_nodelay(true);
    }
    // Dereferences the optional key, so it may be called only after start() and only with settings
    // that have a key. The development mode test has none and sends its request without these
    // headers.
    httplib::Headers withKey() const { return {{kKeyHeader, *server_->apiSettings().appKey}}; }
    /// Starts with the request log on, its lines kept (read them under the mutex).
    std::pair<std::shared_ptr<std::vector<std::string>>, std::shared_ptr<std::mutex>>
    startWithLog() {
        auto lines = std::make_shared<std::vector<std::string>>();
        auto mutex = std::make_shared<std::mutex>();
        ApiServerSettings api = testApiSettings();
        api.requestLog = true;
        // The callback holds its own shared pointers, so the list and the mutex live as long as
        // either the server or the test uses them. Each line is copied into a string because the
        // view does not own its text.
        api.log = [lines, mutex](eng::LogLevel, std::string_view text) {
            std::lock_guard lock(*mutex);
            lines->emplace_back(text);
        };
        start(api);
        return {lines, mutex};
    }

    // Members are destroyed in reverse order: the client, then the server, then the database, so
    // the server never outlives the database it was given.
    TestDatabase db_{StoreKind::Sqlite};
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<httplib::Client> http_;
};

TEST_F(HttpFront, EveryCallNeedsTheApplicationKeyButTheHealthCheck) {
    start();
    auto health = http_->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["status"], "ok");

    // The body is a valid query, as the 200 further down shows, so the refusals in the loop can
    // come only from the key.
    const std::string body = R"({"where":[],"limit":1})";
    // No key, a different key, and the right key with one character added. The last would pass if
    // only the length of the real key were compared.
    for (const httplib::Headers& h :
         {httplib::Headers{}, httplib::Headers{{kKeyHeader, "wrong-key"}},
          httplib::Headers{{kKeyHeader, *server_->apiSettings().appKey + "x"}}}) {
        auto r = http_->Post("/v1/classes/HiScore/find", h, body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 401);
        EXPECT_EQ(errorOf(r)["code"], "app_key_invalid");
    }
    auto ok = http_->Post("/v1/classes/HiScore/find", withKey(), body, "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200) << ok->body;

    // The game's client shows the service's own words.
    eng::net::HttpClientSettings s;
    s.serviceAddress = server_->address();
    s.appKey = "stale-key";
    eng::net::HttpBackendClient client(s);
    auto r = await<eng::net::Result<std::vector<eng::net::Record>>>(
        client, [&](auto done) { client.find(eng::net::FindQuery("HiScore"), done); });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "The application key is missing or wrong.");
}

TEST_F(HttpFront, DevelopmentModeAsksForNoKey) {
    ApiServerSettings api = testApiSettings();
    // An empty optional, not an empty string, is what turns the key check off.
    api.appKey.reset();
    start(api);
    auto r = http_->Post("/v1/classes/HiScore/count", R"({"field":"score","greaterThan":0})",
                         "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
}

TEST_F(HttpFront, MalformedAndOversizedRequestsGetJsonErrors) {
    ApiServerSettings api = testApiSettings();
    // Small enough for one table row to exceed: 4096 spaces and "{}" make 4098 bytes. Leading
    // spaces are legal JSON, so that row is refused for its size and not its syntax.
    api.maxBodyBytes = 1024;
    start(api);
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        int status;
        const char* code;
    };
    // A body of the wrong shape gets bad_request, and so does an unknown key such as "limt", which
    // is not silently ignored. Well-formed JSON with unacceptable contents gets invalid_record or
    // invalid_query. In the last two rows the class name decodes to bytes that are not UTF-8, yet
    // the answer must still be JSON that parses.
    const Case cases[] = {
        {"not JSON", "/v1/classes/HiScore", "{fields:", 400, "bad_request"},
        {"not an object", "/v1/classes/HiScore", "[1,2]", 400, "bad_request"},
        {"misspelt key", "/v1/classes/HiScore/find", R"({"limt":3})", 400, "bad_request"},
        {"null field", "/v1/classes/HiScore", R"({"fields":{"name":null}})", 400, "invalid_record"},
        {"bad order", "/v1/classes/HiScore/find", R"({"order":{"field":"score"}})", 400,
         "invalid_query"},
        {"huge skip", "/v1/classes/HiScore/find", R"({"skip":99999999999})", 400, "invalid_query"},
        {"too large", "/v1/classes/HiScore", std::string(4096, ' ') + "{}", 413,
         "payload_too_large"},
        {"no route", "/v1/nothing", "{}", 404, "no_route"},
        // The answer's message names what the address held, which was not UTF-8.
        {"class not UTF-8", "/v1/classes/%FF%FE", R"({"fields":{}})", 404, "unknown_class"},
        {"count in a class not UTF-8", "/v1/classes/%C3/count",
         R"({"field":"score","greaterThan":0})", 404, "unknown_class"},
    };
    for (const auto& c : cases) {
        auto r = http_->Post(c.path, withKey(), c.body, "application/json");
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        EXPECT_EQ(errorOf(r)["code"], c.code) << c.what;
        EXPECT_FALSE(errorOf(r)["message"].get<std::string>().empty()) << c.what;
    }
}

TEST_F(HttpFront, RequestRatesAreLimitedPerClientAddress) {
    ApiServerSettings api = testApiSettings();
    // With a burst of 5, the first five of the eight posts pass and the last three are refused.
    // The exact count relies on the loop finishing before the rate of 2 per second allows another
    // request.
    api.ratePerSecond = 2;
    api.rateBurst = 5;
    start(api);
    const std::string body = R"({"field":"score","greaterThan":0})";
    int accepted = 0;
    // Declared outside the loop because the checks after it read the eighth answer. It starts as a
    // failed result with no response.
    httplib::Result last{nullptr, httplib::Error::Unknown};
    for (int i = 0; i < 8; ++i) {
        last = http_->Post("/v1/classes/HiScore/count", withKey(), body, "application/json");
        ASSERT_TRUE(last);
        if (last->status == 200) ++accepted;
    }
    EXPECT_EQ(accepted, 5) << "the burst, then refusals";
    EXPECT_EQ(last->status, 429);
    EXPECT_EQ(errorOf(last)["code"], "rate_limited");
    EXPECT_TRUE(last->has_header("Retry-After"));
    // The health check stays reachable for load balancers.
    auto health = http_->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(HttpFront, AnAddressCannotWriteLinesOfItsOwnIntoTheLog) {
    auto [lines, mutex] = startWithLog();
    // %0A and %0D decode to a line feed and a carriage return. Written raw, they would end the log
    // line and start another that reads like a genuine request.
    auto r =
        http_->Get("/v1/classes/HiScore/x%0AINFO%20127.0.0.1%20GET%20/forged%20200%0D", withKey());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    server_.reset(); // the request line is written after the answer: wait for it
    // Locked only after the server is gone. The thread writing the line needs this mutex, so
    // holding it during the reset could leave each waiting for the other.
    std::lock_guard lock(*mutex);
    ASSERT_EQ(lines->size(), 1u);
    const std::string& line = lines->front();
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    // The doubled backslash in the literal is a single one in the log: the line feed appears as
    // the four printable characters \x0A.
    EXPECT_NE(line.find("/v1/classes/HiScore/x\\x0AINFO"), std::string::npos) << line;
}

TEST_F(HttpFront, ARequestWhoseClientLeftIsLoggedWithItsAddressAndDuration) {
    auto [lines, mutex] = startWithLog();
    {
        // The request, then gone before the answer; and a connection that sends half a head.
        RawConnection gone(server_->port());
        gone.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
        RawConnection half(server_->port());
        half.send("GET /heal");
    }
    // Waits up to ten seconds, 1000 turns of 10 ms, for the first line. The inner block releases
    // the mutex before the sleep so that the server can write. On a timeout the loop just ends and
    // the size check below fails.
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard lock(*mutex);
            if (!lines->empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stopping the server before counting lets a late second line, such as one for the half
    // request, show up in the count.
    server_.reset();
    std::lock_guard lock(*mutex);
    ASSERT_EQ(lines->size(), 1u) << "one line for the one whole request";
    const std::string& line = lines->front();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(line.rfind("127.0.0.1 GET /health ", 0), 0u) << line;
    // "... 200 15B 123us": a duration in microseconds that a second does not exceed.
    const size_t us = line.rfind("us");
    // For "200 15B 123us" this finds the blank before 123, and the text between it and "us" is the
    // number. If "us" is absent the search covers the whole line, which is harmless, and the next
    // check stops the test.
    const size_t space = line.rfind(' ', us);
    ASSERT_NE(us, std::string::npos) << line;
    const long long micros = std::atoll(line.substr(space + 1, us - space - 1).c_str());
    EXPECT_GE(micros, 0) << line;
    EXPECT_LT(micros, 10'000'000) << line;
}

} // namespace
} // namespace backend::test
