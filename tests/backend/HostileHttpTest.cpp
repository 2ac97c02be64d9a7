// The HTTP front against clients that do not play fair, on raw sockets: broken and conflicting
// framing, smuggling pairs, oversized and endless bodies, slow clients, connection floods. Each
// case checks the answers a write gets, that the connection is left at a request boundary
// (closed, or answering the next request correctly), and that the store is unchanged.
#include "RawHttp.h"
#include "ServiceTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <thread>

namespace backend::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kKey = "hostile-test-key-0123456789";
// A valid record on purpose: if the server ever took a hidden create as a request of its own, the
// record would be stored and the count in `run` would change.
const std::string kCreate =
    R"({"fields":{"name":"smuggled","score":1,"characterid":0,"knockout":0,"combo":0}})";

std::string keyHeader() {
    return "X-Partyline-App-Key: " + kKey;
}

/// A whole create request, as a smuggler would hide it in another request's body.
std::string createRequest() {
    // Carries the right app key and an exact length, so nothing but correct framing of the outer
    // request keeps it from being carried out.
    return rawRequest("POST /v1/classes/HiScore HTTP/1.1",
                      {"Host: x", keyHeader(), "Content-Type: application/json",
                       "Content-Length: " + std::to_string(kCreate.size())},
                      kCreate);
}

std::string health() {
    return rawRequest("GET /health HTTP/1.1", {"Host: x"});
}

// Puts the whole body in one chunk, with its size in hexadecimal as the coding demands, then the
// closing zero chunk: 2000 bytes are announced as "7d0". The body must not be empty, since its
// zero size would already end the message and leave the rest as stray bytes.
std::string chunked(const std::string& body) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n";
}

// What the connection must be like once the expected answers have been read.
enum class After { Open, Closed };

// One exchange on a new connection: the bytes to send in one go, and what must come back. `bytes`
// may hold several requests, and then `statuses` has an entry for each answer.
struct Case {
    const char* what;
    std::string bytes;
    /// The statuses of the answers, in order; nothing more comes.
    std::vector<int> statuses;
    After after;
    /// The error code of the last answer, when it is an error.
    const char* code = nullptr;
};

// Runs raw requests against a server in this process and compares the store before and after. A
// test calls `start` first, since `server_` is null until then and the other helpers use it. `run`
// then plays one case: count the records, send, read the answers, check how the connection was
// left, count again.
class HostileHttp : public testing::Test {
protected:
    void start(ApiServerSettings api = settings()) {
        server_ = std::make_unique<TestServer>(db_, api);
    }
    static ApiServerSettings settings() {
        // The cases are built around these limits: bodies of 2000 bytes and heads of 5000 must be
        // refused, while a whole create request hidden in a body must still fit.
        ApiServerSettings api = testApiSettings(kKey);
        api.maxBodyBytes = 1024;
        api.maxHeaderBytes = 4096;
        return api;
    }
    size_t records() {
        // Asks the service directly and not over HTTP, so counting neither opens a connection nor
        // uses up a rate limit. At most 100 records are seen, so a test that fills the store
        // beyond that would no longer notice an added one.
        auto r = server_->service().records().find(eng::net::FindQuery("HiScore").setLimit(100));
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value().size() : 0;
    }
    /// The connection answers a fresh request, once: it stood at a request boundary.
    void expectBoundary(RawConnection& c, const std::string& what) {
        // Bytes left over from an earlier request would be read as the start of this one and give
        // an error, or would show up as a further answer. The ASSERTs end only this helper, not
        // the test that called it.
        ASSERT_TRUE(c.send(health())) << what;
        auto a = c.read();
        ASSERT_TRUE(a) << what << ": no answer to the next request";
        EXPECT_EQ(a->status, 200) << what << ": " << a->head << a->body;
        EXPECT_TRUE(c.pending().empty()) << what << ": bytes beyond the answer: " << c.pending();
    }
    void run(const Case& c) {
        const size_t before = records();
        RawConnection conn(server_->port());
        ASSERT_TRUE(conn.ok());
        conn.send(c.bytes); // a refusal may close before all of it is taken
        for (size_t i = 0; i < c.statuses.size(); ++i) {
            auto a = conn.read();
            ASSERT_TRUE(a) << c.what << ": answer " << i + 1 << " missing";
            EXPECT_EQ(a->status, c.statuses[i]) << c.what << ": " << a->head << a->body;
            // Only the last answer has its code compared; for earlier ones the status has to do.
            if (i + 1 == c.statuses.size() && c.code) {
                auto j = json::parse(a->body, nullptr, false);
                ASSERT_TRUE(j.is_object() && j.contains("error")) << c.what << ": " << a->body;
                EXPECT_EQ(j["error"]["code"], c.code) << c.what;
                EXPECT_FALSE(j["error"]["message"].get<std::string>().empty()) << c.what;
            }
        }
        if (c.after == After::Closed) {
            EXPECT_TRUE(conn.closedByServer())
                << c.what << ": left open; pending " << conn.pending();
        } else {
            expectBoundary(conn, c.what);
        }
        // Counted after the connection check, by which time a request hidden in the bytes would
        // have been answered, and a create among them stored.
        EXPECT_EQ(records(), before) << c.what << ": the store changed";
    }

    // Declared before the server, so it is destroyed after it: the server uses this database until
    // it stops.
    TestDatabase db_{StoreKind::Sqlite};
    std::unique_ptr<TestServer> server_;
};

TEST_F(HostileHttp, FramingAndSmugglingCasesEndAtARequestBoundary) {
    start();
    const std::string count = R"({"field":"score","greaterThan":0})";
    const std::string countHead = "POST /v1/classes/HiScore/count HTTP/1.1";
    const std::string smuggled = createRequest();
    const std::string big(2000, 'x');
    // 900 bytes in all, below the body limit of 1024, so the nesting reaches the JSON parser and
    // is refused as 400 and not as 413.
    std::string deep(450, '[');
    deep += std::string(450, ']');
    // The rule behind the `After` column: where the end of the request is certain, the server
    // reads past the body and keeps the connection, even if the answer is an error; where it is in
    // doubt or the body is over the limit, it answers and closes. Two equal lengths still name one
    // end, so that case gives 200 and stays open, while two different ones give 400 and close.
    // Malformed JSON with a correct length of 7 is refused but leaves the connection usable.
    const Case cases[] = {
        // Desync: a body the route does not use is still read and dropped.
        {"GET with a body holding a create",
         rawRequest("GET /health HTTP/1.1",
                    {"Host: x", "Content-Length: " + std::to_string(smuggled.size())}, smuggled),
         {200},
         After::Open},
        {"refused key with a body holding a create",
         rawRequest(countHead,
                    {"Host: x", "X-Partyline-App-Key: wrong",
                     "Content-Length: " + std::to_string(smuggled.size())},
                    smuggled),
         {401},
         After::Open,
         "app_key_invalid"},
        // Lengths.
        {"two different lengths",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Content-Length: 3",
                     "Content-Length: " + std::to_string(count.size())},
                    count),
         {400},
         After::Closed,
         "bad_request"},
        {"two equal lengths",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Content-Length: " + std::to_string(count.size()),
                     "Content-Length: " + std::to_string(count.size())},
                    count),
         {200},
         After::Open},
        {"length with a sign",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Content-Length: +" + std::to_string(count.size())},
                    count),
         {400},
         After::Closed,
         "bad_request"},
        {"negative length",
         rawRequest(countHead, {"Host: x", keyHeader(), "Content-Length: -1"}, count),
         {400},
         After::Closed,
         "bad_request"},
        {"length beyond 64 bits",
         rawRequest(countHead, {"Host: x", keyHeader(), "Content-Length: 99999999999999999999999"}),
         {400},
         After::Closed,
         "bad_request"},
        {"huge length",
         rawRequest(countHead, {"Host: x", keyHeader(), "Content-Length: 1000000000000"}),
         {413},
         After::Closed,
         "payload_too_large"},
        {"body over the limit",
         rawRequest(countHead, {"Host: x", keyHeader(), "Content-Length: 2000"}, big),
         {413},
         After::Closed,
         "payload_too_large"},
        {"no length: an empty body",
         rawRequest(countHead, {"Host: x", keyHeader()}),
         {400},
         After::Open,
         "bad_request"},
        // Transfer codings.
        {"unknown coding",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding: gzip"}, count),
         {400},
         After::Closed,
         "bad_request"},
        {"chunked not last",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding: chunked, identity"},
                    chunked(count)),
         {400},
         After::Closed,
         "bad_request"},
        {"chunked body over the limit",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding: chunked"},
                    chunked(big)),
         {413},
         After::Closed,
         "payload_too_large"},
        {"bad chunk size",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding: chunked"},
                    "zz\r\n" + count + "\r\n0\r\n\r\n"),
         {400},
         After::Closed,
         "bad_request"},
        {"chunked body",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding: chunked"},
                    chunked(count)),
         {200},
         After::Open},
        // Smuggling pairs: whichever header a proxy in front believed, this server refuses.
        {"CL.TE",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Content-Length: 4", "Transfer-Encoding: chunked"},
                    chunked(smuggled)),
         {400},
         After::Closed,
         "bad_request"},
        {"TE.CL",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Transfer-Encoding: chunked", "Content-Length: 4"},
                    chunked(smuggled)),
         {400},
         After::Closed,
         "bad_request"},
        {"CL.CL",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Content-Length: 0",
                     "Content-Length: " + std::to_string(smuggled.size())},
                    smuggled),
         {400},
         After::Closed,
         "bad_request"},
        {"TE.TE",
         rawRequest(
             countHead,
             {"Host: x", keyHeader(), "Transfer-Encoding: chunked", "Transfer-Encoding: identity"},
             chunked(smuggled)),
         {400},
         After::Closed,
         "bad_request"},
        {"TE.TE obfuscated",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding: xchunked"},
                    chunked(smuggled)),
         {400},
         After::Closed,
         "bad_request"},
        {"TE with a space before the colon",
         rawRequest(countHead, {"Host: x", keyHeader(), "Transfer-Encoding : chunked"},
                    chunked(smuggled)),
         {400},
         After::Closed,
         "bad_request"},
        {"CL.0",
         rawRequest("GET /health HTTP/1.1",
                    {"Host: x", "Content-Length: " + std::to_string(smuggled.size())}, smuggled),
         {200},
         After::Open},
        // Pipelining: answered in order, none dropped.
        {"three pipelined requests",
         health() +
             rawRequest(countHead,
                        {"Host: x", keyHeader(), "Content-Length: " + std::to_string(count.size())},
                        count) +
             rawRequest("GET /v1/nothing HTTP/1.1", {"Host: x", keyHeader()}),
         {200, 200, 404},
         After::Open,
         "no_route"},
        // Heads.
        {"not HTTP", "GARBAGE\r\n\r\n", {400}, After::Closed, "bad_request"},
        {"head over the limit",
         rawRequest("GET /health HTTP/1.1", {"Host: x", "X-Filler: " + std::string(5000, 'a')}),
         {431},
         After::Closed,
         "header_too_large"},
        {"no Host", rawRequest("GET /health HTTP/1.1", {}), {400}, After::Closed, "bad_request"},
        {"two Hosts",
         rawRequest("GET /health HTTP/1.1", {"Host: a", "Host: b"}),
         {400},
         After::Closed,
         "bad_request"},
        {"control byte in a header",
         rawRequest("GET /health HTTP/1.1", {"Host: x", std::string("X-A: a\x01z", 8)}),
         {400},
         After::Closed,
         "bad_request"},
        {"absolute target",
         rawRequest("GET http://x/health HTTP/1.1", {"Host: x"}),
         {400},
         After::Closed,
         "bad_request"},
        {"HTTP/1.0 closes after its answer",
         rawRequest("GET /health HTTP/1.0", {}),
         {200},
         After::Closed},
        {"Expect: 100-continue",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Expect: 100-continue",
                     "Content-Length: " + std::to_string(count.size())},
                    count),
         {100, 200},
         After::Open},
        // Bodies.
        {"malformed JSON",
         rawRequest(countHead, {"Host: x", keyHeader(), "Content-Length: 7"}, "{field:"),
         {400},
         After::Open,
         "bad_request"},
        {"deep nesting",
         rawRequest(countHead,
                    {"Host: x", keyHeader(), "Content-Length: " + std::to_string(deep.size())},
                    deep),
         {400},
         After::Open,
         "bad_request"},
        {"wrong method on a known path",
         rawRequest("DELETE /v1/classes/HiScore/count HTTP/1.1", {"Host: x", keyHeader()}),
         {405},
         After::Open,
         "bad_method"},
        {"broken escape in the path",
         rawRequest("GET /v1/classes/%G1/x HTTP/1.1", {"Host: x", keyHeader()}),
         {400},
         After::Open,
         "bad_request"},
    };
    for (const auto& c : cases)
        run(c);
}

TEST_F(HostileHttp, ARateLimitRefusalLeavesTheConnectionAtARequestBoundary) {
    ApiServerSettings api = settings();
    // One request is allowed, and the next allowance comes after 100 seconds, far beyond the
    // length of the test.
    api.ratePerSecond = 0.01;
    api.rateBurst = 1;
    start(api);
    const std::string count = R"({"field":"score","greaterThan":0})";
    const std::string one = rawRequest(
        "POST /v1/classes/HiScore/count HTTP/1.1",
        {"Host: x", keyHeader(), "Content-Length: " + std::to_string(count.size())}, count);
    // All three requests go out together. The first uses the only allowance, and the two refused
    // ones must still have their bodies read, or those bytes would be taken for the next request.
    // The last is a create, which the record count proves was not carried out. The closing health
    // request has to get 200 with the allowance spent, so this test also relies on that route
    // being free of the limit.
    run({"burst, then refusals",
         one + one + createRequest(),
         {200, 429, 429},
         After::Open,
         "rate_limited"});
}

TEST_F(HostileHttp, AnEndlessChunkedBodyIsCutAtTheLimitAndMemoryStaysBounded) {
    start();
    RawConnection c(server_->port());
    ASSERT_TRUE(c.ok());
    // The server runs in this process, so its buffers show up in this figure. It is taken once the
    // server is up, to leave the cost of starting out of the comparison.
    const size_t before = residentBytes();
    ASSERT_TRUE(c.send(rawRequest("POST /v1/classes/HiScore HTTP/1.1",
                                  {"Host: x", keyHeader(), "Transfer-Encoding: chunked"})));
    // 256 MiB offered in 64 KiB chunks; the server stops taking them at its 1 KiB limit.
    std::atomic<size_t> sent{0};
    // Sends from a second thread, because the answer comes while the body is still being offered;
    // sending it all first could block on a server that has stopped reading.
    std::thread sender([&] {
        // The size is hexadecimal: 10000 stands for the 65536 bytes that follow.
        const std::string chunk = "10000\r\n" + std::string(65536, '{') + "\r\n";
        // Ends early when a send fails, which is the expected way out once the server closes.
        for (int i = 0; i < 4096 && c.send(chunk); ++i)
            sent += chunk.size();
    });
    auto a = c.read(30s);
    // Joined before the first ASSERT: leaving the test with the thread still joinable would end
    // the whole program.
    sender.join();
    ASSERT_TRUE(a) << "no answer";
    EXPECT_EQ(a->status, 413) << a->body;
    EXPECT_TRUE(c.closedByServer());
    // Far above the 1 KiB limit, because the system's socket buffers take data that the server
    // never reads. The bound only has to lie well below the 256 MiB on offer.
    EXPECT_LT(sent.load(), size_t(64) << 20) << "the server kept reading";
    const size_t after = residentBytes();
    EXPECT_LT(after, before + (size_t(32) << 20))
        << "resident size grew from " << before << " to " << after << " bytes";
    c.close();
    RawConnection next(server_->port());
    expectBoundary(next, "a new connection after the endless body");
}

TEST_F(HostileHttp, HeadsAndBodiesHaveDeadlines) {
    ApiServerSettings api = settings();
    api.headTimeout = 300ms;
    api.bodyTimeout = 300ms;
    start(api);
    // Half a head, then silence; a body that stops halfway; an idle keep-alive connection.
    RawConnection half(server_->port()), body(server_->port()), idle(server_->port());
    // The blank line that ends a head is missing, so the server keeps waiting for more.
    ASSERT_TRUE(half.send("GET /health HTTP/1.1\r\nHost: x\r\n"));
    // Announces 100 bytes and sends one, so the head is complete and only the body's deadline can
    // apply.
    ASSERT_TRUE(body.send(rawRequest("POST /v1/classes/HiScore/count HTTP/1.1",
                                     {"Host: x", keyHeader(), "Content-Length: 100"}, "{")));
    ASSERT_TRUE(idle.send(health()));
    // The answer is read first, so that from here on the connection is idle between requests and
    // not waiting for a reply.
    auto a = idle.read();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    // The waits are much longer than the 300 ms deadlines so that a loaded machine passes; they
    // show that the server closes, not how exactly it keeps time.
    EXPECT_TRUE(half.closedByServer(20s));
    EXPECT_TRUE(body.closedByServer(20s));
    EXPECT_TRUE(idle.closedByServer(20s));
}

TEST_F(HostileHttp, ConnectionsPerClientAddressAreCapped) {
    ApiServerSettings api = settings();
    api.maxConnectionsPerAddress = 3;
    start(api);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_->port()));
        // A full exchange makes sure that the server has accepted and counted this connection
        // before the next one is opened.
        expectBoundary(*held.back(), "a connection within the cap");
    }
    RawConnection extra(server_->port());
    // Nothing was sent on this connection: the refusal must come without a request.
    auto refused = extra.read();
    ASSERT_TRUE(refused) << "no answer past the cap";
    EXPECT_EQ(refused->status, 429);
    EXPECT_NE(refused->body.find("too_many_connections"), std::string::npos) << refused->body;
    EXPECT_TRUE(extra.closedByServer());
    // The ones within the cap still work, and a closed one makes room.
    expectBoundary(*held.front(), "a held connection");
    held.pop_back();
    bool admitted = false;
    // The server notices the closed connection in its own time, so a refusal right after it is no
    // failure. Up to 200 tries with 20 ms between them give it about four seconds, and each
    // refused try is closed before the next.
    for (int i = 0; i < 200 && !admitted; ++i) {
        RawConnection again(server_->port());
        again.send(health());
        auto r = again.read();
        admitted = r && r->status == 200;
        if (!admitted) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(admitted);
}

TEST_F(HostileHttp, SlowClientsDoNotStarveOthers) {
    // Enough for the full 1000 slow connections, which need 2000 descriptors, plus 300 kept for
    // everything else. Where the system grants less, the test shrinks: a limit of 1024 gives (1024
    // - 300) / 2 = 362 connections, and 600 or less gives 100.
    const size_t limit = raiseOpenFileLimit(2600);
    // Each slow connection costs this process two descriptors (its client and server ends).
    const size_t slow = std::min<size_t>(1000, limit > 600 ? (limit - 300) / 2 : 100);
    ApiServerSettings api = settings();
    // All connections come from the loopback address, so the cap per address has to lie above the
    // number of slow ones.
    api.maxConnectionsPerAddress = 5000;
    api.headTimeout = 60s; // they stay open throughout
    start(api);

    std::vector<std::unique_ptr<RawConnection>> drips;
    for (size_t i = 0; i < slow; ++i) {
        drips.push_back(std::make_unique<RawConnection>(server_->port()));
        ASSERT_TRUE(drips.back()->ok()) << "connection " << i;
        // Only the request line, so the server has to keep each connection waiting for the rest of
        // its head.
        drips.back()->send("POST /v1/classes/HiScore/count HTTP/1.1\r\n");
    }
    std::atomic<bool> done{false};
    std::thread dripper([&] {
        // Adds one byte to an unfinished header line on every connection about five times a
        // second. The heads stay far below the 4096-byte limit during the test, so none is refused
        // for its size.
        while (!done) {
            for (auto& d : drips)
                d->send("X");
            std::this_thread::sleep_for(200ms);
        }
    });

    httplib::Client http("127.0.0.1", server_->port());
    http.set_read_timeout(10, 0);
    httplib::Headers key{{"X-Partyline-App-Key", kKey}};
    std::vector<double> ms;
    // Failures are counted and checked after the join, because an ASSERT inside the loop would
    // leave the test while the dripper still runs.
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        // Every tenth request is a plain health check; the other 180 of the 200 go through the key
        // check and the store.
        auto r = i % 10 == 0
                     ? http.Get("/health")
                     : http.Post("/v1/classes/HiScore/count", key,
                                 R"({"field":"score","greaterThan":0})", "application/json");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        if (!r || r->status != 200) ++failed;
    }
    done = true;
    // Must come before the drips are used again below, since the dripper sends on the same
    // connections.
    dripper.join();
    std::sort(ms.begin(), ms.end());
    // With 200 samples this is index 198, the second largest, so a single outlier does not decide
    // the result.
    const double p99 = ms[ms.size() * 99 / 100];
    std::printf("%zu slow connections: ordinary requests p50 %.2f ms, p99 %.2f ms\n", slow,
                ms[ms.size() / 2], p99);
    EXPECT_EQ(failed, 0);
    // A thread per waiting connection would have answered nothing at all; the bound is loose
    // so that a loaded machine does not fail it.
    EXPECT_LT(p99, 2000.0);
    // The slow ones were held, not dropped.
    size_t open = 0;
    // A connection counts as held if it still takes a byte and the server has not closed it within
    // a millisecond.
    for (auto& d : drips)
        open += d->send("X") && !d->closedByServer(1ms) ? 1 : 0;
    // Up to a tenth may be lost without failing the test: of 1000, more than 900 must still be
    // open.
    EXPECT_GT(open, slow * 9 / 10);
}

} // namespace
} // namespace backend::test
