// A session played with the pointer and the keyboard is recorded as an input script, and the
// script played back reaches the same state: drags, taps and typed text alike.
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using eng::PointerEvent;
using eng::Vec2;

// Drives small UI scenes without a window, from pointer and keyboard calls or from a script, and
// checks both the final state and the recording written meanwhile. The first two tests share
// run(), which rebuilds the "Row" scene, plays 40 frames and hands back an Outcome copied from the
// live scene before it is torn down. The third test builds its own scene and parses its recording
// instead of comparing states. The active scene, the UI system and the press counter are global,
// so each session resets the engine before it starts and again after it ends.
struct Outcome {
    float contentX = 0;
    int presses = 0;
    std::string typed;
    std::string secret;
};

// Kept at file scope because buildRow takes nothing but the scene and its button listener needs a
// counter that outlives the call. It carries over between sessions, so run() sets it to zero
// first; otherwise a replay would add its tap to the live one.
int g_presses = 0;

// The rectangles here and the pointer positions in the first test belong together: "Go" covers x
// 100 to 400 and y 600 to 750, so a tap at (250, 650) hits it. Move a widget and the taps must
// move too.
void buildRow(eng::Scene& s) {
    using eng::UiKit;
    auto* c = &UiKit::canvas(s, "Canvas")->gameObject();
    // The content is 1600 wide in a 600 wide view, which leaves 1000 units of travel. A drag of
    // 195 stays well inside that, so no edge limits the result.
    auto* sv = UiKit::scrollView(s, c, "Row", {0, 0}, {100, 100}, {600, 300}, {1600, 300});
    UiKit::button(s, &sv->content->gameObject(), "Card", "", {0, 0}, {20, 20}, {200, 200});
    UiKit::button(s, c, "Go", "行く", {0, 0}, {100, 600}, {300, 150})->addListener([] {
        ++g_presses;
    });
    UiKit::inputField(s, c, "nameInputField", "", {0, 0}, {600, 600}, {500, 120});
    UiKit::inputField(s, c, "PassWord", "", {0, 0}, {1200, 600}, {500, 120}, true);
}

// Copies plain values out of the active scene. The lookups are dereferenced unchecked, so the
// scene must still be loaded and hold objects with these three names.
Outcome outcome() {
    Outcome o;
    eng::Scene* s = eng::SceneManager::activeScene();
    o.contentX = s->find("Row")->getComponent<eng::ScrollView>()->content->anchoredPosition.x;
    o.presses = g_presses;
    o.typed = s->find("nameInputField")->getComponent<eng::InputField>()->text();
    o.secret = s->find("PassWord")->getComponent<eng::InputField>()->text();
    return o;
}

// Takes the config by value and overrides only the settings that make a session repeatable;
// recordPath and script stay as the caller set them. An empty player means that the input comes
// from the script alone.
Outcome run(eng::AppConfig cfg, std::function<void(int64_t)> player) {
    test::resetEngine();
    eng::UiSystem::reset();
    g_presses = 0;
    eng::SceneManager::registerScene("Row", buildRow);
    cfg.headless = true;
    cfg.deterministic = true;
    cfg.firstScene = "Row";
    cfg.frames = 40;
    Outcome o;
    {
        eng::App app(cfg);
        // An empty std::function throws when called, so the poller is added only for a real
        // player. It reads the frame index at each poll, which lets the player act on exact
        // frames.
        if (player) app.addPoller([&app, player] { player(app.frameIndex()); });
        std::string err;
        EXPECT_TRUE(app.start(&err)) << err;
        while (app.frame()) {
        }
        // Must run before the block closes: the App is destroyed there, and outcome() needs its
        // scene.
        o = outcome();
    }
    eng::UiSystem::reset();
    eng::Runtime::reset();
    return o;
}

TEST(UiRecordReplay, RecordedSessionReplaysToTheSameState) {
    testsupport::TempFolder folder;
    std::string path = folder.file("ui-session.txt");
    eng::AppConfig rec;
    rec.recordPath = path;
    // A player: an uneven drag along the row, a tap on "Go", a name typed with a correction, a
    // password typed.
    Outcome live = run(rec, [](int64_t f) {
        auto at = [](PointerEvent::Kind k, Vec2 p) { eng::Input::pointer({k, p, 0}); };
        // Indexed by f - 3, so entry 0 is the press position and frames 4 to 9 use 296 down to
        // 110. The steps are uneven on purpose of the check: only the total of the drag has to
        // survive.
        const float path[] = {300, 296, 280, 240, 170, 120, 110};
        if (f == 3) at(PointerEvent::Kind::Down, {300, 200});
        if (f > 3 && f <= 9) at(PointerEvent::Kind::Move, {path[f - 3], 200 + float(f)});
        // Released at 105, not at the last move's 110, so the drag totals 105 - 300 = -195 across
        // and 212 - 200 = 12 down.
        if (f == 10) at(PointerEvent::Kind::Up, {105, 212});
        if (f == 14) at(PointerEvent::Kind::Down, {250, 650});
        if (f == 15) at(PointerEvent::Kind::Up, {250, 650});
        if (f == 20) at(PointerEvent::Kind::Down, {800, 650});
        if (f == 21) at(PointerEvent::Kind::Up, {800, 650});
        // The stray "x" is removed by the Backspace a frame later, and the last letter follows in
        // frame 24. The field ends with three characters, and the recording is expected to hold
        // that final text instead of the keystrokes.
        if (f == 22) eng::Input::typeText("たろx");
        if (f == 23) eng::Input::pressKey(eng::Key::Backspace);
        if (f == 24) {
            eng::Input::releaseKey(eng::Key::Backspace);
            eng::Input::typeText("う");
        }
        if (f == 26) at(PointerEvent::Kind::Down, {1400, 650});
        if (f == 27) at(PointerEvent::Kind::Up, {1400, 650});
        if (f == 28) eng::Input::typeText("pw");
    });
    EXPECT_FLOAT_EQ(live.contentX, -195);
    EXPECT_EQ(live.presses, 1);
    EXPECT_EQ(live.typed, "たろう");
    EXPECT_EQ(live.secret, "pw");

    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    std::string recording = text.str();
    // The line gives the start frame, the name, the movement and the length: 10 - 3 = 7 frames.
    // The leading newline ties the match to a whole line, so frame 13 could not pass for frame 3.
    EXPECT_NE(recording.find("\n3 drag Row -195 12 7\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n15 tap Go\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n24 text nameInputField たろう\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("pw"), std::string::npos) << "no password in a recording";
    EXPECT_NE(recording.find("\n28 text PassWord <password>\n"), std::string::npos) << recording;

    std::string err;
    auto script = eng::InputScript::parse(recording, &err);
    // Has to be an ASSERT, since the script is dereferenced just below.
    ASSERT_TRUE(script) << err;
    eng::AppConfig replay;
    replay.script = *script;
    // Set ahead of run(), so it has to survive the UiSystem::reset() calls in there. The recording
    // holds only the mask, which is why the replayed secret differs from the live one.
    eng::UiSystem::setPasswordPlaceholder("test-pass-123");
    Outcome again = run(replay, {});
    EXPECT_FLOAT_EQ(again.contentX, live.contentX);
    EXPECT_EQ(again.presses, live.presses);
    EXPECT_EQ(again.typed, live.typed);
    EXPECT_EQ(again.secret, "test-pass-123") << "the replay types the test's placeholder";
}

} // namespace

namespace {

// A script's password (a test logging in, an old recording) is masked in the recording made
// while it plays, like a typed one; a name is kept.
TEST(UiRecordReplay, APasswordFromAScriptIsMaskedInTheRecording) {
    testsupport::TempFolder folder;
    std::string path = folder.file("ui-pass.txt");
    std::string err;
    auto script = eng::InputScript::parse(
        "2 text nameInputField runner\n3 text PassWord correct-horse-9\n", &err);
    ASSERT_TRUE(script) << err;
    eng::AppConfig cfg;
    cfg.script = *script;
    cfg.recordPath = path;
    Outcome o = run(cfg, {});
    EXPECT_EQ(o.secret, "correct-horse-9");
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    // Looks for a part of the password, so a recording that held it cut short would fail as well.
    EXPECT_EQ(text.str().find("correct-horse"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\n3 text PassWord <password>\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\n2 text nameInputField runner\n"), std::string::npos) << text.str();
}

} // namespace

namespace {

// Taps and texts that come from a script are recorded too; names with spaces must come back as
// the same one name when the recording is read.
TEST(UiRecordReplay, ScriptedTapsAndTextsOnSpacedNamesRecordReadably) {
    testsupport::TempFolder folder;
    std::string path = folder.file("ui-spaced.txt");
    test::resetEngine();
    eng::UiSystem::reset();
    int presses = 0;
    // Both lambdas refer to the test's local counter, which stays valid because the App is gone
    // and the engine reset before the test returns.
    eng::SceneManager::registerScene("Spaced", [&presses](eng::Scene& s) {
        using eng::UiKit;
        auto* c = &UiKit::canvas(s, "Canvas")->gameObject();
        UiKit::button(s, c, "Go Now", "", {0, 0}, {100, 600}, {300, 150})->addListener([&] {
            ++presses;
        });
        UiKit::inputField(s, c, "your name", "", {0, 0}, {600, 600}, {500, 120});
    });
    std::string err;
    auto script = eng::InputScript::parse("2 tap \"Go Now\"\n3 text \"your name\" たろう\n", &err);
    ASSERT_TRUE(script) << err;
    eng::AppConfig cfg;
    cfg.headless = true;
    cfg.deterministic = true;
    cfg.firstScene = "Spaced";
    // Six frames are enough for events on frames 2 and 3.
    cfg.frames = 6;
    cfg.script = *script;
    cfg.recordPath = path;
    {
        eng::App app(cfg);
        ASSERT_TRUE(app.start(&err)) << err;
        while (app.frame()) {
        }
    }
    eng::UiSystem::reset();
    eng::Runtime::reset();
    EXPECT_EQ(presses, 1);

    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    // Reading the recording back through the parser leaves its way of quoting open; what counts is
    // that "Go Now" returns as one name and not as a name followed by a stray word.
    auto again = eng::InputScript::parse(text.str(), &err);
    ASSERT_TRUE(again) << err << "\n" << text.str();
    ASSERT_EQ(again->events().size(), 2u) << text.str();
    EXPECT_EQ(again->events()[0].name, "Go Now");
    EXPECT_EQ(again->events()[1].name, "your name");
    EXPECT_EQ(again->events()[1].text, "たろう");
}

} // namespace
