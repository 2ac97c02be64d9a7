// Player accounts through the real HTTP client and an in-process server.
#include "ServiceTestSupport.h"

#include "backend/AccountService.h"
#include "backend/auth/Secrets.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace backend::test {
namespace {

using eng::net::Error;
using eng::net::HttpBackendClient;
using eng::net::Result;
using eng::net::User;

// A file that cannot be opened yields an empty string, so callers that search the text for
// something absent first check that there was text.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs each test once per store kind against its own database, server and data directory. The
// service reads its time from clockMs_, so tests step over log-in locks by adding milliseconds
// instead of sleeping.
class AccountsApi : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>(GetParam());
        // The skip returns from SetUp at once, so server_ and client_ stay null; the test body is
        // then not run.
        if (!db_->available())
            GTEST_SKIP() << "PostgreSQL tests need PARTYLINE_TEST_PG (scripts/test starts one)";
        ServiceSettings settings = testServiceSettings();
        // The lock tests depend on these two numbers: three wrong passwords are answered normally,
        // the third starts a lock of 2000 ms, and the next failure after it gives 4 seconds.
        settings.loginThrottle.freeFailures = 3;
        settings.loginThrottle.firstDelayMs = 2000;
        settings.clock = [this] { return clockMs_.load(); };
        server_ = std::make_unique<TestServer>(*db_, testApiSettings(), std::move(settings));
        client_ = makeClient();
    }

    // Every client made here shares dataDir_, so a second one finds the session file the first
    // left behind. That is how a restart of the game is played through.
    std::unique_ptr<HttpBackendClient> makeClient() {
        eng::net::HttpClientSettings s;
        s.serviceAddress = server_->address();
        s.appKey = *server_->apiSettings().appKey;
        s.files.dataDir = dataDir_.path();
        return std::make_unique<HttpBackendClient>(s);
    }

    Result<User> signUp(const std::string& name, const std::string& pw) {
        return await<Result<User>>(*client_, [&](auto done) { client_->signUp(name, pw, done); });
    }
    Result<User> logIn(const std::string& name, const std::string& pw) {
        return await<Result<User>>(*client_, [&](auto done) { client_->logIn(name, pw, done); });
    }
    std::optional<Error> logOut() {
        return await<std::optional<Error>>(*client_, [&](auto done) { client_->logOut(done); });
    }
    std::string sessionFile() const { return dataDir_.file("session.json"); }
    // Plain text search, which relies on the file having no space around the colon. The 16 skipped
    // characters are the searched key with its quotes, the colon and the value's opening quote.
    // Returns an empty string when the file or the key is absent.
    std::string tokenOnDisk() const {
        auto text = slurp(sessionFile());
        auto at = text.find("\"sessionToken\":\"");
        if (at == std::string::npos) return {};
        at += 16;
        return text.substr(at, text.find('"', at) - at);
    }
    // Asks the service directly, past the client, so the answer does not depend on what the client
    // remembers. Gives -1 when no response came, which matches no HTTP status.
    int sessionCheck(const std::string& token) {
        httplib::Client http("127.0.0.1", server_->port());
        auto r = http.Get("/v1/sessions/current",
                          {{"X-Partyline-App-Key", *server_->apiSettings().appKey},
                           {"X-Partyline-Session", token}});
        return r ? r->status : -1;
    }

    // Declared before server_, and so destroyed after it: the service's clock function reads this
    // value through the fixture. Atomic because the test changes it while other threads may be
    // reading.
    std::atomic<int64_t> clockMs_{1'700'000'000'000};
    TempDir dataDir_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<HttpBackendClient> client_;
};

TEST_P(AccountsApi, SignUpLogInAndLogOutEndTheSessionOnTheService) {
    auto created = signUp("Player_1", "correct horse battery");
    ASSERT_TRUE(created.ok()) << created.error().message;
    EXPECT_EQ(created.value().userName, "Player_1");
    ASSERT_TRUE(client_->currentUser()) << "signing up logs the new user in";

    ASSERT_FALSE(logOut());
    EXPECT_FALSE(client_->currentUser());
    EXPECT_FALSE(std::filesystem::exists(sessionFile()));

    auto in = logIn("player_1", "correct horse battery"); // names ignore letter case
    ASSERT_TRUE(in.ok()) << in.error().message;
    ASSERT_TRUE(client_->currentUser());
    // The log-in used a lower-case name, yet the spelling chosen at sign-up comes back.
    EXPECT_EQ(client_->currentUser()->userName, "Player_1");
    // Read before logging out, because logging out removes the file; the copy is needed to show
    // that the service itself refuses the token afterwards.
    const std::string token = tokenOnDisk();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(sessionCheck(token), 200);

    ASSERT_FALSE(logOut());
    EXPECT_FALSE(client_->currentUser());
    EXPECT_EQ(sessionCheck(token), 401) << "a token must stop working once logged out";

    // Logging out with nobody logged in is not an error.
    EXPECT_FALSE(logOut());
}

TEST_P(AccountsApi, FailuresCarryTheServicesMessage) {
    ASSERT_TRUE(signUp("taken", "password123").ok());
    ASSERT_FALSE(logOut());

    // The calls run in order while this list is built, so the loop below only compares finished
    // results. An unknown name and a wrong password must give the same message, which keeps the
    // answer from telling which names exist.
    const std::pair<Result<User>, std::string> cases[] = {
        {signUp("TAKEN", "password456"), "The user name \"TAKEN\" is already taken."},
        {signUp("ab", "password456"), "A user name needs 3 to 32 characters."},
        {signUp("名無し", "password456"),
         "A user name may only contain the letters A-Z and a-z, digits, '_', '-' and '.'."},
        {signUp("fresh", "short"), "A password needs at least 8 characters."},
        {signUp("fresh", "tab\tinside"), "A password may not contain control characters."},
        {logIn("taken", "wrong-password"), "Wrong user name or password."},
        {logIn("nobody", "password123"), "Wrong user name or password."},
    };
    for (const auto& [r, message] : cases) {
        ASSERT_FALSE(r.ok()) << message;
        EXPECT_EQ(r.error().message, message);
    }
    EXPECT_FALSE(client_->currentUser());
}

TEST_P(AccountsApi, OnlyHashesOfPasswordsAndTokensAreStored) {
    const std::string password = "s3cret-Passw0rd";
    ASSERT_TRUE(signUp("hasher", password).ok());
    const std::string token = tokenOnDisk();
    ASSERT_FALSE(token.empty());

    auto row = server_->service().store().userByNameKey("hasher");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->passwordHash.rfind("$argon2id$", 0), 0u) << row->passwordHash;
    EXPECT_EQ(row->passwordHash.find(password), std::string::npos);
    // The store is keyed by the token's hash: looking up the hash finds the user, looking up the
    // raw token finds nobody.
    EXPECT_TRUE(server_->service().store().sessionUser(Secrets::hash(token), clockMs_));
    EXPECT_FALSE(server_->service().store().sessionUser(token, clockMs_))
        << "the token itself is not a key of the session table";

    // Only SQLite keeps its data in files the test can read. The prefix match also takes in side
    // files such as a journal or write-ahead log, where recent rows may still lie.
    if (GetParam() == StoreKind::Sqlite) {
        std::string bytes;
        for (auto& e : std::filesystem::directory_iterator(db_->dir().path()))
            if (e.path().filename().string().rfind("service.sqlite", 0) == 0)
                bytes += slurp(e.path().string());
        // Without this, finding no files would let the two searches below pass on empty text.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.find(password), std::string::npos) << "password in the database file";
        EXPECT_EQ(bytes.find(token), std::string::npos) << "token in the database file";
    }
    // The client keeps the token, never the password, and only for its owner.
    EXPECT_EQ(slurp(sessionFile()).find(password), std::string::npos);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    struct stat st {};
    ASSERT_EQ(::stat(sessionFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_P(AccountsApi, TheCurrentUserOutlivesARestartOfTheGameUntilTheServiceEndsTheSession) {
    ASSERT_TRUE(signUp("stayer", "password123").ok());
    const std::string token = tokenOnDisk();

    // The old client is destroyed before the new one is built on the same session file.
    client_.reset();
    client_ = makeClient();
    ASSERT_TRUE(client_->currentUser()) << "known at once from the token file";
    EXPECT_EQ(client_->currentUser()->userName, "stayer");
    // The background check of the saved session agrees with the service.
    EXPECT_TRUE(pollUntil(*client_, [&] { return client_->pendingCalls() == 0; }));
    // Checked again after the background call has finished, since a refused session would have
    // cleared the user by now.
    ASSERT_TRUE(client_->currentUser());

    // The session ends elsewhere (logged out from another copy of the token).
    httplib::Client http("127.0.0.1", server_->port());
    // Sent past the client, so its session file still holds the token and the next start begins
    // with a session the service no longer knows.
    auto r = http.Delete(
        "/v1/sessions/current",
        {{"X-Partyline-App-Key", *server_->apiSettings().appKey}, {"X-Partyline-Session", token}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);

    client_.reset();
    client_ = makeClient();
    // Polled rather than checked at once: the new client starts from the saved file and drops the
    // user only when the service's answer arrives.
    EXPECT_TRUE(pollUntil(*client_, [&] { return !client_->currentUser(); }))
        << "a session the service ended is dropped after the start-up check";
    EXPECT_FALSE(std::filesystem::exists(sessionFile()));
}

TEST_P(AccountsApi, RepeatedFailedLogInsForANameAreSlowedDown) {
    ASSERT_TRUE(signUp("target", "the-right-one").ok());
    ASSERT_FALSE(logOut());
    // All three guesses still get the ordinary failure; the lock set by the third shows only on
    // the next attempt.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logIn("target", numbered("guess", i) + "xx").error().code, "login_failed");
    // The name is locked now, even for the right password, and says for how long.
    auto locked = logIn("target", "the-right-one");
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().status, 429);
    EXPECT_EQ(locked.error().message,
              "Too many failed log-ins for this user name. Try again in 2 seconds.");
    // Other names are not affected.
    ASSERT_TRUE(signUp("bystander", "password123").ok());
    ASSERT_FALSE(logOut());

    // One millisecond past the 2000 ms lock. The attempt refused in between did not prolong it.
    clockMs_ += 2001;
    // The failure count outlasts the lock, so a single further mistake locks the name again, for
    // twice as long: 2 seconds become 4.
    ASSERT_EQ(logIn("target", "wrong-again").error().code, "login_failed");
    auto longer = logIn("target", "the-right-one");
    ASSERT_FALSE(longer.ok());
    EXPECT_EQ(longer.error().message,
              "Too many failed log-ins for this user name. Try again in 4 seconds.");
    clockMs_ += 4001;
    auto ok = logIn("target", "the-right-one");
    ASSERT_TRUE(ok.ok()) << ok.error().message;
    ASSERT_FALSE(logOut());
    // Success starts the count again.
    EXPECT_EQ(logIn("target", "wrong-once").error().code, "login_failed");
    // Had the earlier failures still counted, the one wrong guess above would have locked the name
    // and this log-in would be refused.
    EXPECT_TRUE(logIn("target", "the-right-one").ok());
}

TEST_P(AccountsApi, AClockSetBackDoesNotStretchALogInLock) {
    ASSERT_TRUE(signUp("target", "the-right-one").ok());
    ASSERT_FALSE(logOut());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logIn("target", numbered("guess", i) + "xx").error().code, "login_failed");
    // A 2-second lock, then the machine's clock goes back an hour.
    clockMs_ -= 3'600'000;
    // A lock held purely as an end time would now have an hour and 2 seconds left to run; the wait
    // must stay at 2 seconds.
    auto locked = logIn("target", "the-right-one");
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().message,
              "Too many failed log-ins for this user name. Try again in 2 seconds.");
    // Counted from the set-back time: the clock is still almost an hour behind the moment of the
    // failures, and the lock opens all the same.
    clockMs_ += 2001;
    auto ok = logIn("target", "the-right-one");
    EXPECT_TRUE(ok.ok()) << ok.error().message;
}

TEST_P(AccountsApi, PasswordsWithControlCharactersAreRefused) {
    // The last two hold U+0085 and U+009F, which UTF-8 writes as two bytes of 0x80 or more, so a
    // check for bytes below 0x20 alone would let them through.
    for (const std::string& pw :
         {std::string("new\nline-password"), std::string("tab\tpassword"),
          std::string("next-line\xC2\x85password"), std::string("c1-end\xC2\x9Fpassword")}) {
        // The same name is used each time: a refused sign-up must leave it free for the accepted
        // one at the end.
        auto r = signUp("controls", pw);
        ASSERT_FALSE(r.ok()) << pw;
        EXPECT_EQ(r.error().code, "invalid_password") << pw;
    }
    // Letters beyond Latin-1's controls are fine: U+00A0 and up.
    EXPECT_TRUE(signUp("controls", "caf\xC3\xA9-\xC2\xA0-password").ok());
}

TEST_P(AccountsApi, LogInsSentAtOnceGetNoMoreGuessesThanLogInsSentOneByOne) {
    ASSERT_TRUE(signUp("target", "the-right-one").ok());
    ASSERT_FALSE(logOut());
    // Guesses sent in parallel must not all pass the lock check before any of them has
    // counted its failure.
    constexpr int kGuesses = 24;
    std::atomic<int> ready{0};
    std::vector<std::string> codes(kGuesses);
    std::vector<std::thread> threads;
    for (int i = 0; i < kGuesses; ++i)
        threads.emplace_back([&, i] {
            // A starting gate: each thread reports in and then waits until all 24 have, so that
            // the guesses overlap as much as possible.
            ++ready;
            while (ready.load() < kGuesses)
                std::this_thread::yield();
            // Calls the account service itself, so the guesses do not queue behind one client.
            auto r = server_->service().accounts().logIn("target", numbered("guess", i) + "xx");
            // Each thread writes only its own element and the vector never changes size, so no
            // lock is needed; the results are read after the joins.
            codes[size_t(i)] = r.ok() ? "ok" : r.error().code;
        });
    for (auto& t : threads)
        t.join();
    // The two counts are kept apart so that any other error code makes the totals fall short of
    // 24. The clock stands still meanwhile, so the lock cannot run out halfway: 3 failures and 21
    // refusals.
    int failed = 0, throttled = 0;
    for (const auto& c : codes) {
        failed += c == "login_failed";
        throttled += c == "login_throttled";
    }
    EXPECT_EQ(failed, 3) << "only the free failures may be tried before the lock";
    EXPECT_EQ(throttled, kGuesses - 3);
    auto locked = logIn("target", "the-right-one");
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().code, "login_throttled");
    // The 21 refused guesses added no failures: the first 2-second delay is still the one to wait
    // out.
    clockMs_ += 2001;
    EXPECT_TRUE(logIn("target", "the-right-one").ok());
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountsApi,
                         testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeKindName);

} // namespace
} // namespace backend::test
