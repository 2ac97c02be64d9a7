// HTTPS: the front with a certificate, the game's client checking it (system store or a pinned
// certificate), certificates read again on reload, and the client's own bounds.
#include "RawHttp.h"
#include "ServiceTestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace backend::test {
namespace {

using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Result;

class Tls : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(makeTestCertificate(cert(), key())) << "the openssl tool is needed";
        ApiServerSettings api = testApiSettings();
        api.tlsCertFile = cert();
        api.tlsKeyFile = key();
        server_ = std::make_unique<TestServer>(db_, api);
    }
    std::string cert() const { return db_.dir().file("cert.pem"); }
    std::string key() const { return db_.dir().file("key.pem"); }
    std::string https() const { return "https://127.0.0.1:" + std::to_string(server_->port()); }

    Result<int64_t> countWith(const std::string& pinned) {
        eng::net::HttpClientSettings s;
        s.serviceAddress = https();
        s.appKey = *server_->apiSettings().appKey;
        s.pinnedCertificateFile = pinned;
        s.files.dataDir = db_.dir().path();
        eng::net::HttpBackendClient client(s);
        return await<Result<int64_t>>(client, [&](auto done) {
            client.count({"HiScore", "score", eng::net::Value(0)}, done);
        });
    }

    TestDatabase db_{StoreKind::Sqlite};
    std::unique_ptr<TestServer> server_;
};

TEST_F(Tls, TheGameSpeaksHttpsAndChecksTheCertificate) {
    // Pinned to the service's own certificate: the call goes through.
    auto pinned = countWith(cert());
    ASSERT_TRUE(pinned.ok()) << pinned.error().message;
    EXPECT_EQ(pinned.value(), 0);
    // The system's store does not know a self-signed certificate: refused, with a message
    // that says why.
    auto unknown = countWith("");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code, "unavailable");
    EXPECT_NE(unknown.error().message.find("certificate"), std::string::npos)
        << unknown.error().message;
    // Plain HTTP to the TLS port gets nothing a client could mistake for an answer.
    RawConnection plain(server_->port());
    plain.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_FALSE(plain.read(std::chrono::seconds(10)));
}

TEST_F(Tls, AReloadServesTheNewCertificateToNewConnections) {
    const std::string oldCert = db_.dir().file("old.pem");
    {
        std::ifstream in(cert(), std::ios::binary);
        std::ofstream out(oldCert, std::ios::binary);
        out << in.rdbuf();
    }
    ASSERT_TRUE(makeTestCertificate(cert(), key()));
    std::string error;
    // Before the reload the old certificate is still served.
    EXPECT_TRUE(countWith(oldCert).ok());
    ASSERT_TRUE(server_->reloadTls(&error)) << error;
    auto fresh = countWith(cert());
    EXPECT_TRUE(fresh.ok()) << fresh.error().message;
    EXPECT_FALSE(countWith(oldCert).ok());

    // Files that do not fit together are refused and the served certificate stays.
    std::ofstream(key(), std::ios::trunc) << "not a key\n";
    EXPECT_FALSE(server_->reloadTls(&error));
    EXPECT_NE(error.find("key"), std::string::npos) << error;
    EXPECT_TRUE(countWith(cert()).ok());
}

TEST(HttpClientBounds, AHugeAnswerFailsTheCallInsteadOfFillingMemory) {
    // A fake service that answers every request with 64 MiB.
    httplib::Server fake;
    const std::string huge(64 << 20, ' ');
    fake.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(huge, "application/json");
    });
    const int port = fake.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { fake.listen_after_bind(); });
    TempDir dir;
    eng::net::HttpClientSettings s;
    s.serviceAddress = "http://127.0.0.1:" + std::to_string(port);
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    s.appKey = "k";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    s.files.dataDir = dir.path();
    s.maxAnswerBytes = 1 << 20;
    {
        eng::net::HttpBackendClient client(s);
        auto r = await<Result<int64_t>>(client, [&](auto done) {
            client.count({"HiScore", "score", eng::net::Value(0)}, done);
        });
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, "bad_answer") << r.error().message;
    }
    fake.stop();
    serving.join();
}

TEST(HttpClientBounds, AnApplicationKeyWithALineBreakIsNeverSent) {
    TempDir dir;
    TestDatabase db(StoreKind::Sqlite);
    TestServer server(db);
    eng::net::HttpClientSettings s;
    s.serviceAddress = server.address();
    s.appKey = *server.apiSettings().appKey + "\r\nX-Partyline-Session: forged";
    s.files.dataDir = dir.path();
    eng::net::HttpBackendClient client(s);
    auto r = await<Result<int64_t>>(client, [&](auto done) {
        client.count({"HiScore", "score", eng::net::Value(0)}, done);
    });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "unavailable");
    EXPECT_NE(r.error().message.find("control character"), std::string::npos) << r.error().message;
}

} // namespace
} // namespace backend::test
