// Inputs that arrive the way a player's do: keys and taps queued by software that plays through
// the player's controls (the demo autopilot), and buttons that fire on touch-down.
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/TempDataDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

/// Notes, each frame, whether N and M went down.
class KeyProbe : public eng::Component {
public:
    // Frames are counted by this component's own updates, starting at 0, so the numbers match the
    // test's frame count only if the probe exists from the first frame on.
    std::vector<int64_t> nFrames, mFrames;
    int64_t frame = 0;
    void update() override {
        if (eng::Input::keyDown(eng::Key::N)) nFrames.push_back(frame);
        if (eng::Input::keyDown(eng::Key::M)) mFrames.push_back(frame);
        ++frame;
    }
};

class PlayerInputInjection : public test::EngineFixture {};

TEST_F(PlayerInputInjection, QueuedKeysGoDownInTheNextFrameOnlyAndRepeatOnConsecutiveFrames) {
    // Filled in by the scene builder. The component belongs to an object in that scene, so the
    // pointer is usable only while the scene is loaded.
    KeyProbe* probe = nullptr;
    openScene("Keys",
              [&](eng::Scene& s) { probe = s.createObject("Probe")->addComponent<KeyProbe>(); });
    frames(1); // frame 0: nothing queued
    app().queueKey(eng::Key::N);
    frames(1); // frame 1: N down
    // Queued straight after a frame that already had N: the earlier press must neither linger nor
    // swallow this one, so nFrames ends as {1, 2}.
    app().queueKey(eng::Key::N);
    app().queueKey(eng::Key::M);
    frames(1); // frame 2: N again (released in between), M
    frames(2); // frames 3, 4: nothing
    EXPECT_EQ(probe->nFrames, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(probe->mFrames, (std::vector<int64_t>{2}));
}

// Builds its own App instead of using the fixture's, because the record path and the seed belong
// to the config an App is constructed with. The recorded text is parsed back with InputScript, so
// the checks concern what the script means, not how its lines are worded.
TEST(PlayerInputRecording, QueuedInputsAreRecordedAsTheirScriptLines) {
    test::resetEngine();
    testsupport::TempDataDir dir;
    std::string path = (std::filesystem::path(dir.path()) / "rec.txt").string();
    eng::AppConfig cfg;
    cfg.headless = cfg.deterministic = true;
    cfg.recordPath = path;
    cfg.seed = 42;
    eng::App rec(cfg);
    int taps = 0;
    eng::SceneManager::registerScene("Rec", [&](eng::Scene& s) {
        auto* c = eng::UiKit::canvas(s, "Canvas");
        auto* b =
            eng::UiKit::button(s, &c->gameObject(), "onGo", "Go", {0.5f, 0.5f}, {0, 0}, {200, 120});
        b->addListener([&] { ++taps; });
    });
    std::string err;
    ASSERT_TRUE(rec.start(&err)) << err;
    eng::SceneManager::loadNow("Rec");
    // This is frame 0. Inputs queued after it enter the next frame, which is why both recorded
    // events must carry frame 1.
    rec.frame();
    rec.queueKey(eng::Key::M);
    rec.queueTap("onGo");
    rec.frame(); // frame 1
    rec.frame();
    EXPECT_EQ(taps, 1);

    // The App is still alive here, so the lines must have reached the file without waiting for its
    // destruction.
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    auto script = eng::InputScript::parse(text.str(), &err);
    ASSERT_TRUE(script) << err;
    EXPECT_EQ(script->seed(), std::optional<uint64_t>(42));
    // Stops the test on a wrong count, since the checks below index both events.
    ASSERT_EQ(script->events().size(), 2u) << text.str();
    EXPECT_EQ(script->events()[0].kind, eng::ScriptEvent::Kind::Key);
    EXPECT_EQ(script->events()[0].key, eng::Key::M);
    EXPECT_EQ(script->events()[0].frame, 1);
    EXPECT_EQ(script->events()[1].kind, eng::ScriptEvent::Kind::Tap);
    EXPECT_EQ(script->events()[1].name, "onGo");
    EXPECT_EQ(script->events()[1].frame, 1);
    // The recorder points into this App: forget it with the App.
    eng::UiSystem::reset();
    eng::Runtime::reset();
}

TEST_F(PlayerInputInjection, AFireOnPressButtonFiresOnTouchDownOnceAndOthersOnRelease) {
    int quick = 0, normal = 0;
    eng::Vec2 quickAt, normalAt;
    openScene("Buttons", [&](eng::Scene& s) {
        auto* c = eng::UiKit::canvas(s, "Canvas");
        auto* q =
            eng::UiKit::button(s, &c->gameObject(), "Quick", "", {0, 1}, {40, -40}, {300, 200});
        q->fireOnPress = true;
        q->addListener([&] { ++quick; });
        auto* n =
            eng::UiKit::button(s, &c->gameObject(), "Normal", "", {1, 1}, {-40, -40}, {300, 200});
        n->addListener([&] { ++normal; });
    });
    frames(1);
    quickAt = *eng::UiSystem::screenPosition("Quick");
    normalAt = *eng::UiSystem::screenPosition("Normal");

    // Two fingers go down in the same frame, one on each button.
    eng::Input::beginFrame();
    // The ids 1 and 2 keep the fingers apart. The Up events below reuse them, so each release ends
    // its own press.
    eng::Input::pointer({eng::PointerEvent::Kind::Down, quickAt, 1});
    eng::Input::pointer({eng::PointerEvent::Kind::Down, normalAt, 2});
    // Input is processed by hand rather than by running whole frames, so the counters can be read
    // between touch-down and release.
    eng::UiSystem::processInput();
    EXPECT_EQ(quick, 1);
    EXPECT_EQ(normal, 0);

    eng::Input::beginFrame();
    eng::Input::pointer({eng::PointerEvent::Kind::Up, quickAt, 1});
    eng::Input::pointer({eng::PointerEvent::Kind::Up, normalAt, 2});
    eng::UiSystem::processInput();
    EXPECT_EQ(quick, 1) << "the release of a fired press fires nothing more";
    EXPECT_EQ(normal, 1);
}

} // namespace
