// How the clients deliver: only through poll(), on the polling thread, with timeouts, prompt
// failures when nothing listens, and the embedded client's offline board.
#include "ServiceTestSupport.h"

#include "backend/EmbeddedBackendClient.h"
#include "support/SilentPort.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace backend::test {
namespace {

using Clock = std::chrono::steady_clock;
using eng::net::FindQuery;
using eng::net::HttpBackendClient;
using eng::net::HttpClientSettings;
using eng::net::Record;
using eng::net::Result;

using testsupport::SilentPort;

/// A loopback port with nothing listening.
int closedPort() {
    SilentPort p;
    return p.port(); // closed again when `p` goes
}

std::unique_ptr<HttpBackendClient> clientFor(int port, std::chrono::milliseconds timeout) {
    HttpClientSettings s;
    s.serviceAddress = "http://127.0.0.1:" + std::to_string(port);
    s.appKey = "test-app-key-0123456789";
    s.timeout = timeout;
    return std::make_unique<HttpBackendClient>(s);
}

TEST(BackendClient, OutcomesArriveOnlyInPollOnThePollingThread) {
    TestDatabase db(StoreKind::Sqlite);
    TestServer server(db);
    auto client = clientFor(server.port(), std::chrono::seconds(10));
    int calls = 0;
    std::thread::id where;
    client->save(hiScore("a", 1), [&](Result<Record> r) {
        EXPECT_TRUE(r.ok());
        ++calls;
        where = std::this_thread::get_id();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // long enough to be done
    EXPECT_EQ(calls, 0) << "no callback may run outside poll()";
    EXPECT_EQ(client->pendingCalls(), 1u);
    ASSERT_TRUE(pollUntil(*client, [&] { return calls == 1; }));
    EXPECT_EQ(where, std::this_thread::get_id());
    client->poll();
    EXPECT_EQ(calls, 1) << "each callback runs once";
    EXPECT_EQ(client->pendingCalls(), 0u);
}

TEST(BackendClient, AnUnreachableServiceFailsPromptly) {
    auto client = clientFor(closedPort(), std::chrono::seconds(10));
    const auto t0 = Clock::now();
    auto r = await<Result<std::vector<Record>>>(
        *client, [&](auto done) { client->find(FindQuery("HiScore"), done); });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "unavailable");
    EXPECT_NE(r.error().message.find("Could not connect"), std::string::npos);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
}

TEST(BackendClient, ASilentServiceTimesOutAndTheClientStillClosesPromptly) {
    SilentPort silent;
    auto client = clientFor(silent.port(), std::chrono::milliseconds(300));
    const auto t0 = Clock::now();
    auto r = await<Result<int64_t>>(*client, [&](auto done) {
        client->count({"HiScore", "score", eng::net::Value(0.0)}, done);
    });
    const auto took = Clock::now() - t0;
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "timeout");
    EXPECT_GE(took, std::chrono::milliseconds(290));
    EXPECT_LT(took, std::chrono::milliseconds(1500));

    // A call stuck on the network must not hold up the end of the game.
    client->setTimeout(std::chrono::seconds(30));
    auto slow = clientFor(silent.port(), std::chrono::seconds(30));
    bool called = false;
    slow->find(FindQuery("HiScore"), [&](auto) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto t1 = Clock::now();
    slow.reset();
    EXPECT_LT(Clock::now() - t1, std::chrono::seconds(2));
    EXPECT_FALSE(called);
}

// Quitting right after calls were sent, at any moment of their start (queued, connecting,
// waiting for the answer), never waits for the call timeout.
TEST(BackendClient, ClosingNeverWaitsForCallsInFlightWhateverTheirStage) {
    SilentPort silent;
    for (int micros : {0, 50, 200, 1000, 3000, 10000, 50000}) {
        SCOPED_TRACE(micros);
        for (int round = 0; round < 3; ++round) {
            auto client = clientFor(silent.port(), std::chrono::seconds(60));
            int called = 0;
            for (int i = 0; i < 4; ++i)
                client->find(FindQuery("HiScore"), [&](auto) { ++called; });
            client->logIn("someone", "some-password", [&](auto) { ++called; });
            std::this_thread::sleep_for(std::chrono::microseconds(micros));
            const auto t0 = Clock::now();
            const bool closed = client->close(std::chrono::milliseconds(900));
            EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5)) << "the call timeout is 60 s";
            client->poll();
            EXPECT_EQ(called, 0);
            if (closed)
                client.reset();
            else
                (void)client.release(); // a call the network still holds: the exit's to end
        }
    }
}

TEST(BackendClient, ACancelledCallNeverCallsBack) {
    TestDatabase db(StoreKind::Sqlite);
    TestServer server(db);
    auto client = clientFor(server.port(), std::chrono::seconds(10));
    bool cancelled = false, kept = false;
    auto id = client->find(FindQuery("HiScore"), [&](auto) { cancelled = true; });
    client->find(FindQuery("HiScore"), [&](auto) { kept = true; });
    EXPECT_TRUE(client->cancel(id));
    EXPECT_FALSE(client->cancel(id));
    ASSERT_TRUE(pollUntil(*client, [&] { return kept; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client->poll();
    EXPECT_FALSE(cancelled);
}

TEST(BackendClient, AServiceAddressThatIsNotHttpFailsEachCallClearly) {
    HttpClientSettings s;
    s.serviceAddress = "ftp://example.invalid";
    HttpBackendClient client(s);
    auto r = await<Result<std::vector<Record>>>(
        client, [&](auto done) { client.find(FindQuery("HiScore"), done); });
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("is not usable"), std::string::npos);
}

/// A service that answers the first request of every connection (keeping it open) and closes
/// the connection without a word when a second request arrives on it: what a service's idle
/// timeout does to a kept-alive connection reused at the moment it fires. Every request that
/// arrives is noted, with the connection it came on.
class DroppingService {
public:
    struct Seen {
        int connection;
        std::string requestLine;
        bool answered;
    };

    DroppingService() {
        fd_ = testsupport::listenOnLoopback(16, port_);
        acceptor_ = std::thread([this] {
            for (int n = 0;; ++n) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                std::lock_guard lock(mutex_);
                connections_.emplace_back([this, c, n] { serve(c, n); });
            }
        });
    }
    ~DroppingService() {
        ::shutdown(fd_, SHUT_RDWR);
        acceptor_.join();
        ::close(fd_);
        for (auto& t : connections_)
            t.join();
    }
    int port() const { return port_; }
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void serve(int c, int connection) {
        std::string in;
        char buf[4096];
        for (bool first = true;; first = false) {
            size_t head;
            while ((head = in.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) return (void)::close(c);
                in.append(buf, size_t(n));
            }
            size_t length = 0;
            if (auto at = in.find("Content-Length: "); at != std::string::npos && at < head)
                length = std::stoul(in.substr(at + 16));
            while (in.size() < head + 4 + length) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) return (void)::close(c);
                in.append(buf, size_t(n));
            }
            const std::string line = in.substr(0, in.find("\r\n"));
            in.erase(0, head + 4 + length);
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({connection, line, first});
            }
            if (!first) return (void)::close(c);
            const std::string body = line.find("/find ") != std::string::npos
                                         ? R"({"results":[]})"
                                         : R"({"objectId":"r1","fields":{"name":"a"}})";
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                       "Content-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body;
            if (::send(c, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) return (void)::close(c);
        }
    }

    int fd_;
    int port_;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Seen> seen_;
};

std::unique_ptr<HttpBackendClient> oneConnectionClient(int port,
                                                       std::chrono::milliseconds idleReuseLimit) {
    HttpClientSettings s;
    s.serviceAddress = "http://127.0.0.1:" + std::to_string(port);
    s.timeout = std::chrono::seconds(10);
    s.connections = 1;
    s.idleReuseLimit = idleReuseLimit;
    return std::make_unique<HttpBackendClient>(s);
}

// A kept-alive connection the service closes just as a call reuses it gives no answer at all. A
// read is sent once more on a new connection, unseen by the player; a save is not, since the
// service might have stored it and a second send would store a second record.
TEST(BackendClient, AReadOnAConnectionClosedAsItIsReusedIsSentAgainButASaveIsNot) {
    DroppingService service;
    auto client = oneConnectionClient(service.port(), std::chrono::seconds(30));
    auto find = [&] {
        return await<Result<std::vector<Record>>>(
            *client, [&](auto done) { client->find(FindQuery("HiScore"), done); });
    };
    ASSERT_TRUE(find().ok());
    auto again = find();
    EXPECT_TRUE(again.ok()) << again.error().code << ": " << again.error().message;
    auto saved =
        await<Result<Record>>(*client, [&](auto done) { client->save(hiScore("a", 1), done); });
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().status, 0);
    EXPECT_EQ(saved.error().code, "network");
    EXPECT_TRUE(find().ok()) << "the client goes on after the failed save";

    const std::vector<std::pair<int, bool>> expected = {
        {0, true}, {0, false}, {1, true}, {1, false}, {2, true}};
    const auto seen = service.seen();
    ASSERT_EQ(seen.size(), expected.size());
    int saves = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].requestLine);
        EXPECT_EQ(seen[i].connection, expected[i].first);
        EXPECT_EQ(seen[i].answered, expected[i].second);
        saves += seen[i].requestLine.rfind("POST /v1/classes/HiScore ", 0) == 0;
    }
    EXPECT_EQ(saves, 1) << "a save that got no answer is never sent again by itself";
}

// A connection left idle past the client's limit is not reused, so the service's own idle
// timeout (which is longer) never closes one under a call.
TEST(BackendClient, AConnectionIdleLongerThanTheLimitIsNotReused) {
    EXPECT_LT(HttpClientSettings{}.idleReuseLimit, backend::ApiServerSettings{}.headTimeout);
    DroppingService service;
    auto client = oneConnectionClient(service.port(), std::chrono::milliseconds(50));
    for (int i = 0; i < 3; ++i) {
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        auto saved =
            await<Result<Record>>(*client, [&](auto done) { client->save(hiScore("a", 1), done); });
        EXPECT_TRUE(saved.ok()) << saved.error().code << ": " << saved.error().message;
    }
    const auto seen = service.seen();
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].connection, int(i));
        EXPECT_TRUE(seen[i].answered);
    }
}

// Password hashes and session tokens stay the owner's: every file the embedded service and the
// client write in the data folder, the folder itself too, and a database an older version left
// readable to others is narrowed at the next start.
TEST(EmbeddedBackendClient, EveryFileItWritesIsTheOwnersAlone) {
    TempDir data;
    EmbeddedClientSettings s;
    s.dataDir = data.path() + "/fresh";
    s.passwordHashing = PasswordHashing::TestOnlyFast;
    auto use = [&] {
        EmbeddedBackendClient client(s);
        ASSERT_TRUE(await<Result<Record>>(client, [&](auto done) {
                        client.save(hiScore("someone", 1200), done);
                    }).ok());
        auto up = await<Result<eng::net::User>>(client, [&](auto done) {
            client.signUp("owner_" + std::to_string(::rand()), "password123", done);
        });
        ASSERT_TRUE(up.ok()) << up.error().message;
    };
    auto expectOwnerOnly = [&] {
        int files = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(data.path())) {
            struct stat st;
            ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 077, 0u) << e.path() << " is readable to others";
            ++files;
        }
        EXPECT_GE(files, 4) << "the folder, the database, the session and the write keys";
    };
    use();
    expectOwnerOnly();
    const std::string db = s.dataDir + "/local_service.sqlite";
    ASSERT_EQ(::chmod(db.c_str(), 0644), 0);
    use();
    expectOwnerOnly();
}

// The board's whole round on the embedded service: no record yet, a first send, the record
// read back after a restart of the game, a better run overwriting it by id alone.
TEST(EmbeddedBackendClient, RunsTheBoardAndAccountsOfflineAcrossRestarts) {
    TempDir data;
    EmbeddedClientSettings s;
    s.dataDir = data.path();
    s.passwordHashing = PasswordHashing::TestOnlyFast;
    std::string id;
    {
        EmbeddedBackendClient client(s);
        auto mine = await<Result<std::vector<Record>>>(client, [&](auto done) {
            client.find(FindQuery("HiScore").whereEqualTo("objectId", "none"), done);
        });
        ASSERT_TRUE(mine.ok()) << mine.error().message;
        EXPECT_TRUE(mine.value().empty());
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(await<Result<Record>>(client, [&](auto done) {
                            client.save(hiScore(numbered("cpu", i), i * 1000.0), done);
                        }).ok());
        auto sent = await<Result<Record>>(
            client, [&](auto done) { client.save(hiScore("名無し", 1200, 5, 3, 2), done); });
        ASSERT_TRUE(sent.ok()) << sent.error().message;
        id = *sent.value().objectId;
        auto up = await<Result<eng::net::User>>(
            client, [&](auto done) { client.signUp("offline", "password123", done); });
        ASSERT_TRUE(up.ok()) << up.error().message;
    }
    EmbeddedBackendClient client(s);
    ASSERT_TRUE(client.currentUser());
    EXPECT_EQ(client.currentUser()->userName, "offline");
    auto back = await<Result<std::vector<Record>>>(client, [&](auto done) {
        client.find(FindQuery("HiScore").whereEqualTo("objectId", id), done);
    });
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.value().size(), 1u);
    EXPECT_EQ(back.value()[0].text("score"), "1200");
    auto rank = await<Result<int64_t>>(client, [&](auto done) {
        client.count({"HiScore", "score", eng::net::Value(1200)}, done);
    });
    EXPECT_EQ(rank.value(), 2);

    Record better = hiScore("名無し", 2500, 5, 9, 4);
    better.objectId = id;
    auto over = await<Result<Record>>(client, [&](auto done) { client.save(better, done); });
    ASSERT_TRUE(over.ok()) << over.error().message;
    EXPECT_EQ(*over.value().objectId, id);
    auto top = await<Result<std::vector<Record>>>(client, [&](auto done) {
        client.find(FindQuery("HiScore").orderByDescending("score").setLimit(30), done);
    });
    ASSERT_TRUE(top.ok());
    ASSERT_EQ(top.value().size(), 4u);
    EXPECT_EQ(top.value()[1].text("objectId"), id);
}

TEST(EmbeddedBackendClient, AStoreThatCannotBeOpenedFailsCallsAndSaysWhyInTheLog) {
    TempDir data;
    EmbeddedClientSettings s;
    s.dataDir = data.file("not-a-folder");
    { std::ofstream(s.dataDir) << "a file where the folder should be"; }
    eng::Log::clearCapture();
    EmbeddedBackendClient client(s);
    auto r = await<Result<std::vector<Record>>>(
        client, [&](auto done) { client.find(FindQuery("HiScore"), done); });
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "unavailable");
    EXPECT_TRUE(eng::Log::containsFragment("The local ranking store could not be opened"));
}

} // namespace
} // namespace backend::test
