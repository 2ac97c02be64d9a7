// The account scenes against a real partyline-server on loopback: sign up, a taken name, a wrong
// password, log in, the user label, log out, and the logged-in scene opened with nobody logged in.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpBackendClient.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/online/OnlineServices.h"
#include "support/HomeFixture.h"
#include "support/ServiceProcess.h"

namespace {

using eng::Log;

// Passed to the server on its command line and to the client in its settings. The two must agree,
// so both take it from here.
const std::string kAppKey = "accounts-test-key-0123456789";

/// Remembers every text its object's label showed, also in the frame its scene is replaced.
class LabelWatcher : public eng::Component {
public:
    // Shared with the test, because the component dies with its scene and the list has to outlive
    // it. Set it right after adding the component: lateUpdate uses it without a null check.
    std::shared_ptr<std::vector<std::string>> seen;
    void lateUpdate() override {
        auto* l = gameObject().getComponent<eng::Label>();
        // Adds a text only when it differs from the last one. The empty check must come first, as
        // back() needs an element.
        if (l && (seen->empty() || seen->back() != l->text)) seen->push_back(l->text);
    }
};

// Gives each test a server process with a database of its own in the temporary data folder, and a
// client connected to it.
class AccountsTest : public test::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        server = std::make_unique<testsupport::ServiceProcess>(
            PARTYLINE_SERVER_BIN,
            std::vector<std::string>{"--database", data.file("server.sqlite"), "--app-key",
                                     kAppKey},
            data.file("server.out"),
            std::vector<std::pair<std::string, std::string>>{
                {"PARTYLINE_PASSWORD_HASHING", "test-only-fast"}});
        // Waits until the server answers before its address is used. A failure ends the setup
        // here, so no client is installed.
        ASSERT_TRUE(server->healthy()) << "partyline-server did not start";
        eng::net::HttpClientSettings s;
        s.serviceAddress = server->address();
        s.appKey = kAppKey;
        s.files.dataDir = data.path();
        installBackend(std::make_unique<eng::net::HttpBackendClient>(s));
    }
    // The client goes first, then the server it talks to, and last the base fixture with the data
    // folder that both use.
    void TearDown() override {
        OnlineServices::reset();
        server.reset();
        HomeFixture::TearDown();
    }
    void fill(const std::string& name, const std::string& password) {
        ASSERT_TRUE(eng::UiSystem::typeText("UserName", name));
        ASSERT_TRUE(eng::UiSystem::typeText("PassWord", password));
    }
    /// Taps `button`, then runs frames until the message line changes.
    std::string press(const std::string& button) {
        // Read before the tap, so that an answer arriving at once still counts as a change.
        const std::string before = textOf("Debug_Text");
        EXPECT_TRUE(eng::UiSystem::tap(button));
        // Also ends when the form's scene is left, since the message line may vanish with it. An
        // answer equal to the text already shown does not count as a change, so steps in a row
        // need different messages.
        framesUntil([&] { return textOf("Debug_Text") != before || !isOpen("Loginsignin"); });
        return textOf("Debug_Text");
    }
    /// Runs frames until the current user changes; checks the label in that very frame.
    void expectLabelFollows(const std::string& expected) {
        auto* client = OnlineServices::backend();
        // Taken when the helper is entered, so call it right after starting the request, while its
        // answer is still outstanding.
        const auto before = client->currentUser();
        const bool changed = framesUntil([&] {
            auto now = client->currentUser();
            // Compares just whether somebody is logged in. A switch from one user straight to
            // another would not be noticed.
            return now.has_value() != before.has_value();
        });
        ASSERT_TRUE(changed);
        // No further frame runs between the change and this check, so a label updated one frame
        // late fails.
        EXPECT_EQ(textOf("CurrentUser_Text"), expected) << "the label follows within a frame";
    }
    std::unique_ptr<testsupport::ServiceProcess> server;
};

TEST_F(AccountsTest, SignUpLogInAndLogOutAsTheFormSays) {
    open("LogOut");
    frames(2);
    EXPECT_TRUE(Log::contains("未ログインまたは取得に失敗"));
    EXPECT_TRUE(interactable("Logout_user")) << "log-out is still offered";
    EXPECT_EQ(textOf("CurrentUser_Text"), "CurrentUser: nothing");

    open("Loginsignin");
    frames(1);
    fill("runner_01", "correct-horse-9");
    // The field must show something other than what was typed.
    EXPECT_EQ(textOf("PassWord").find("correct-horse"), std::string::npos) << "typed text hides";
    EXPECT_EQ(press("Signin"), "新規登録に成功");
    EXPECT_TRUE(Log::contains("runner_01")) << "the entered name is logged";
    EXPECT_FALSE(Log::containsFragment("correct-horse-9")) << "the password never is";
    EXPECT_TRUE(isOpen("Loginsignin")) << "sign-up keeps the scene";
    frames(1);
    EXPECT_EQ(textOf("CurrentUser_Text"), "CurrentUser:runner_01");

    // The same name again: the service's own words after the prefix.
    fill("RUNNER_01", "another-pass-1");
    // The name differs from the first one in case only and must still count as taken.
    const std::string taken = press("Signin");
    // rfind from position 0 matches at the very start or not at all, which makes it a prefix test.
    EXPECT_EQ(taken.rfind("新規登録に失敗: ", 0), 0u) << taken;
    EXPECT_NE(taken.find("already taken"), std::string::npos) << taken;
    EXPECT_TRUE(Log::contains(taken));

    fill("runner_01", "wrong-password");
    EXPECT_EQ(press("Login"), "ログインに失敗: Wrong user name or password.");
    EXPECT_TRUE(Log::contains("ログインに失敗: Wrong user name or password."));
    frames(2);
    EXPECT_TRUE(isOpen("Loginsignin"));

    fill("runner_01", "correct-horse-9");
    // A successful log-in replaces the scene, so the text press returns can't be relied on here.
    // The watcher keeps what the label showed before it went.
    auto seen = std::make_shared<std::vector<std::string>>();
    eng::GameObject::find("Debug_Text")->addComponent<LabelWatcher>()->seen = seen;
    press("Login");
    ASSERT_FALSE(seen->empty());
    EXPECT_EQ(seen->back(), "ログインに成功") << "shown in the frame the scene changes";
    EXPECT_TRUE(Log::contains("ログインに成功！"));
    frames(1);
    EXPECT_TRUE(isOpen("LogOut"));
    frames(1);
    EXPECT_TRUE(Log::contains("ログイン中のユーザー: runner_01"));
    EXPECT_EQ(textOf("LoggedInUser"), "CurrentUser:runner_01");

    ASSERT_TRUE(eng::UiSystem::tap("Logout_user"));
    // Logging out waits for the server, so frames run until the log shows the answer. The scene
    // change is checked one frame later.
    ASSERT_TRUE(framesUntil([] { return Log::contains("ログアウトに成功"); }));
    frames(1);
    EXPECT_TRUE(isOpen("Loginsignin"));
    EXPECT_EQ(textOf("CurrentUser_Text"), "CurrentUser: nothing");
}

// The home screen's account button leads where the player's state says: the form to log in,
// or, with a session, the scene to log out.
TEST_F(AccountsTest, TheAccountButtonOpensLogOutForALoggedInPlayer) {
    auto* client = OnlineServices::backend();
    struct Case {
        const char* name;
        bool loggedIn;
        const char* scene;
    };
    // The order matters: the second case signs up and so logs in, and the third logs that same
    // user out again.
    for (const Case& c :
         {Case{"logged out", false, "Loginsignin"}, Case{"logged in", true, "LogOut"},
          Case{"logged out again", false, "Loginsignin"}}) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn) {
            // Runs the asynchronous request to its end and returns the answer, so the session is
            // settled before the scene opens.
            auto in = call<eng::net::Result<eng::net::User>>(
                [&](auto done) { client->signUp("button_user", "button-pass-1", done); });
            ASSERT_TRUE(in.ok()) << in.error().message;
        } else if (client->currentUser()) {
            // Reached in the third case. In the first nobody is logged in, so there is nothing to
            // undo.
            ASSERT_TRUE(call<std::optional<eng::net::Error>>(
                            [&](auto done) { client->logOut(done); }) == std::nullopt);
        }
        // Opened after the session is set, because the button's target depends on it.
        open("CharacterSelect");
        frames(1);
        ASSERT_TRUE(eng::UiSystem::tap("onAccountButtonPressed"));
        frames(1);
        EXPECT_TRUE(isOpen(c.scene));
    }
}

// On the home screen the corner label changes in the very frame the log-in or log-out answer
// arrives.
TEST_F(AccountsTest, TheUserLabelFollowsTheLogInWithinAFrame) {
    auto* client = OnlineServices::backend();
    auto up = call<eng::net::Result<eng::net::User>>(
        [&](auto done) { client->signUp("label_user", "label-pass-1", done); });
    ASSERT_TRUE(up.ok()) << up.error().message;
    // Signing up also logs in, so this brings the client back to nobody before the label is
    // watched.
    ASSERT_TRUE(call<std::optional<eng::net::Error>>([&](auto done) { client->logOut(done); }) ==
                std::nullopt);

    open("CharacterSelect");
    frames(1);
    EXPECT_EQ(textOf("CurrentUser_Text"), "CurrentUser: nothing");
    // The answer is ignored on purpose: the label has to follow the client's state without help
    // from the caller.
    client->logIn("label_user", "label-pass-1", [](auto) {});
    expectLabelFollows("CurrentUser:label_user");
    client->logOut([](auto) {});
    expectLabelFollows("CurrentUser: nothing");
}

} // namespace
