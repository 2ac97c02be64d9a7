// The real partyline-server binary: start-up rules, request log, clean stop, crash safety.
#include "RawHttp.h"
#include "ServiceTestSupport.h"
#include "support/FreePort.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace backend::test {
namespace {

using Clock = std::chrono::steady_clock;
using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Result;

const std::string kKey = "process-test-key-0123456789";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// partyline-server as a child process, its output in a file.
class ServerChild {
public:
    // Forks, and the child sends both output streams to the file before it becomes the server, so
    // start-up errors land there too. The parent comes back at once, perhaps before the server
    // listens: use healthy() or wait() before relying on it.
    ServerChild(const std::vector<std::string>& args, const std::string& output) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // Opened in the child, so the test's own stdout and stderr stay as they are. The
            // environment is changed on this side of the fork too: a key set in the developer's
            // shell is dropped, and the server knows only what the test passes in args.
            FILE* out = std::fopen(output.c_str(), "w");
            ::dup2(::fileno(out), 1);
            ::dup2(::fileno(out), 2);
            ::unsetenv("PARTYLINE_APP_KEY");
            ::setenv("PARTYLINE_PASSWORD_HASHING", "test-only-fast", 1);
            // execv wants pointers to mutable char, hence the casts. They borrow from args, which
            // stays alive because the constructor has not returned yet.
            std::vector<char*> argv{const_cast<char*>(PARTYLINE_SERVER_BIN)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(PARTYLINE_SERVER_BIN, argv.data());
            // Reached only when execv fails. _Exit skips the exit handlers copied from the test
            // process, and wait() then returns 127.
            std::_Exit(127);
        }
    }
    // A test that leaves early through an ASSERT still has its server killed and reaped. Once
    // wait() has reaped the child its pid may belong to another process, so exited_ holds back the
    // kill.
    ~ServerChild() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Asks every 20 ms until the answer is 200 or the limit has passed. A connection refused while
    // the server is still starting gives an empty result and is simply tried again.
    bool healthy(int port, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        httplib::Client http("127.0.0.1", port);
        // Seconds and microseconds: 0.2 s for a try to connect, so one stuck try cannot use up the
        // whole limit.
        http.set_connection_timeout(0, 200000);
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            auto r = http.Get("/health");
            if (r && r->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    /// The exit status, or -1 when it did not exit in time.
    int wait(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child still runs, which lets the loop keep
            // its deadline.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A normal exit gives its own code, a death by signal gives 128 plus the signal's
                // number. SIGKILL is 9, so it comes back as 137 and cannot be taken for a small
                // exit code.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The client keeps its session.json in `dataDir`, and the log test reads the session token from
// there.
std::unique_ptr<eng::net::HttpBackendClient> clientFor(int port, const std::string& dataDir) {
    eng::net::HttpClientSettings s;
    s.serviceAddress = "http://127.0.0.1:" + std::to_string(port);
    s.appKey = kKey;
    s.files.dataDir = dataDir;
    return std::make_unique<eng::net::HttpBackendClient>(s);
}

/// GET /health over https trusting only `pinned`: the status, or 0 when no answer came.
int healthOverTls(int port, const std::string& pinned) {
    httplib::SSLClient http("127.0.0.1", port);
    // A self-signed certificate acts as its own authority, so a server that shows any other one
    // fails the handshake and the result is 0.
    http.set_ca_cert_path(pinned.c_str());
    http.enable_server_certificate_verification(true);
    http.set_connection_timeout(2, 0);
    auto r = http.Get("/health");
    return r ? r->status : 0;
}

TEST(ServerProcess, ServesHttpsAndReadsItsCertificateAgainOnSighup) {
    TempDir dir;
    const int port = testsupport::freeLoopbackPort();
    const std::string cert = dir.file("cert.pem"), key = dir.file("key.pem");
    ASSERT_TRUE(makeTestCertificate(cert, key)) << "the openssl tool is needed";
    // The server is given the names first.pem and first.key, so a later pair can be made under
    // cert.pem and key.pem and then moved over them.
    std::rename(cert.c_str(), dir.file("first.pem").c_str());
    std::rename(key.c_str(), dir.file("first.key").c_str());
    ServerChild child({"--port", std::to_string(port), "--database", dir.file("db.sqlite"),
                       "--app-key", kKey, "--tls-cert", dir.file("first.pem"), "--tls-key",
                       dir.file("first.key")},
                      dir.file("out.txt"));
    bool up = false;
    // Up to 500 tries with 20 ms between them, so about 10 s or more. healthy() speaks plain HTTP
    // and cannot be used on this port.
    for (int i = 0; i < 500 && !up; ++i) {
        up = healthOverTls(port, dir.file("first.pem")) == 200;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(up) << slurp(dir.file("out.txt"));

    // A renewal puts new files in place and sends SIGHUP.
    ASSERT_TRUE(makeTestCertificate(cert, key));
    // A rename replaces the old file in one step, so a half-written one is never seen. Both files
    // must be in place before the signal, or a certificate could be read together with the other
    // pair's key.
    std::rename(cert.c_str(), dir.file("first.pem").c_str());
    std::rename(key.c_str(), dir.file("first.key").c_str());
    child.signal(SIGHUP);
    bool renewed = false;
    for (int i = 0; i < 500 && !renewed; ++i) {
        // The server handles the signal in its own time, so the test waits for its message before
        // it connects again.
        renewed = slurp(dir.file("out.txt")).find("read again") != std::string::npos;
        if (!renewed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(renewed) << slurp(dir.file("out.txt"));
    // first.pem now holds the new certificate and is the only one trusted, so a server still
    // showing the old one would give 0.
    EXPECT_EQ(healthOverTls(port, dir.file("first.pem")), 200) << "the new certificate";

    child.signal(SIGTERM);
    EXPECT_EQ(child.wait(std::chrono::seconds(10)), 0) << slurp(dir.file("out.txt"));
}

TEST(ServerProcess, RefusesToStartWithoutAnApplicationKey) {
    TempDir dir;
    ServerChild child({"--port", std::to_string(testsupport::freeLoopbackPort()), "--database",
                       dir.file("db.sqlite")},
                      dir.file("out.txt"));
    // Status 2 has to come from the server itself: -1 would mean it kept running, 127 that the
    // binary could not be run.
    EXPECT_EQ(child.wait(std::chrono::seconds(10)), 2);
    EXPECT_NE(slurp(dir.file("out.txt")).find("No application key"), std::string::npos);
}

TEST(ServerProcess, LogsEachRequestWithoutSecretsAndStopsCleanlyOnSigterm) {
    TempDir dir;
    const int port = testsupport::freeLoopbackPort();
    ServerChild child({"--port", std::to_string(port), "--database", dir.file("db.sqlite"),
                       "--app-key", kKey, "--log-file", dir.file("log.txt")},
                      dir.file("out.txt"));
    ASSERT_TRUE(child.healthy(port)) << slurp(dir.file("out.txt"));
    auto client = clientFor(port, dir.path());
    auto saved =
        await<Result<Record>>(*client, [&](auto done) { client->save(hiScore("a", 10), done); });
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    const std::string password = "hunter2-hunter2";
    auto user = await<eng::net::Result<eng::net::User>>(
        *client, [&](auto done) { client->signUp("logger", password, done); });
    ASSERT_TRUE(user.ok()) << user.error().message;
    const std::string token = slurp(dir.file("session.json"));

    // An idle keep-alive connection holds a worker until its timeout: the game has gone.
    client.reset();
    const auto t0 = Clock::now();
    child.signal(SIGTERM);
    EXPECT_EQ(child.wait(std::chrono::seconds(10)), 0);
    // Much tighter than the 10 s given to wait(), so a slow stop fails here even when it ends with
    // status 0.
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
    const std::string log = slurp(dir.file("log.txt"));
    EXPECT_NE(log.find("POST /v1/classes/HiScore 201"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /v1/users 201"), std::string::npos) << log;
    EXPECT_NE(log.find("Stopping on SIGTERM"), std::string::npos) << log;
    for (const std::string& secret : {kKey, password, *saved.value().writeKey})
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret in the log: " << secret;
    // The 16 steps over the text searched for: a quote, twelve letters, a quote, a colon and a
    // quote.
    const auto at = token.find("\"sessionToken\":\"") + 16;
    EXPECT_EQ(log.find(token.substr(at, 43)), std::string::npos) << "the session token in the log";
}

TEST(ServerProcess, EveryAcknowledgedSaveSurvivesSigkill) {
    TempDir dir;
    const int port = testsupport::freeLoopbackPort();
    const std::vector<std::string> args = {
        "--port", std::to_string(port), "--database", dir.file("db.sqlite"), "--app-key", kKey};
    // Id and score of each save the server confirmed, declared outside the block because the list
    // must outlive the first server.
    std::vector<std::pair<std::string, double>> acked;
    {
        ServerChild child(args, dir.file("out1.txt"));
        ASSERT_TRUE(child.healthy(port));
        auto client = clientFor(port, dir.path());
        for (int i = 0; i < 40; ++i) {
            auto r = await<Result<Record>>(
                *client, [&](auto done) { client->save(hiScore("k", i * 10.0 + 0.25), done); });
            ASSERT_TRUE(r.ok()) << r.error().message;
            acked.emplace_back(*r.value().objectId, i * 10.0 + 0.25);
        }
        // SIGKILL cannot be caught, so the server gets no chance to flush or close anything after
        // its last answer.
        child.signal(SIGKILL);
        // Waiting also makes sure the first server is gone before the second takes the same port
        // and database file.
        EXPECT_EQ(child.wait(std::chrono::seconds(10)), 128 + SIGKILL);
    }
    ServerChild again(args, dir.file("out2.txt"));
    ASSERT_TRUE(again.healthy(port));
    auto client = clientFor(port, dir.path());
    for (const auto& [id, score] : acked) {
        auto r = await<Result<std::vector<Record>>>(*client, [&](auto done) {
            client->find(FindQuery("HiScore").whereEqualTo("objectId", id), done);
        });
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.value().size(), 1u) << "lost " << id;
        // An exact comparison works because each score is a multiple of 10 plus 0.25, such as
        // 30.25 for i = 3, which a double holds without rounding.
        EXPECT_EQ(*r.value()[0].get("score")->number(), score);
    }
    auto n = await<Result<int64_t>>(*client, [&](auto done) {
        // The lowest saved score is 0.25, above -1, so all 40 records have to count.
        client->count({"HiScore", "score", eng::net::Value(-1)}, done);
    });
    EXPECT_EQ(n.value(), 40) << "the rank index is rebuilt from the file";
}

} // namespace
} // namespace backend::test
