// The run scene's keys and start prompt as a newcomer meets them: every play key does what its
// button does, the prompt stays on screen (ticking off each step) until play starts and never
// shows on a later map, the faded play buttons keep their outline and carry their keys' letters,
// and a run played with the new keys records and replays to the same end.
#include "content/Module.h"
#include "content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "game/state/GlobalControllerJson.h"
#include "support/EngineFixture.h"
#include "support/TempDataDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using GC = GlobalController;
using eng::Key;

// Drives the real run scene through queued keys and checks the leader, the shared GlobalController
// values and the named UI objects. The fixture loads the scene in prepare mode, and its helpers
// queue a key, step frames and look objects up afresh by name. Since mode, gauge and time scale
// are global, a step inherits what the one before it left, so the order inside a test matters. The
// recording test skips the fixture and builds its own App twice, first fed by a key table and then
// by the script parsed from the first recording, and compares the two state dumps.
class PlayKeys : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::registerLayers();
        content::registerAllModules();
        GC::Initialize();
        // The mode must be set before the scene loads, because the prompt test expects the prompt
        // on screen from this start.
        GC::nowgamemode = GC::MODE_GAME_PREPARE;
        eng::SceneManager::loadNow("MainGame");
        frames(5);
    }
    void TearDown() override {
        // A test that stops while paused leaves the time scale at 0, which would freeze whatever
        // runs next.
        eng::Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    PlayerControllerParent* leader() const {
        eng::GameObject* o = eng::GameObject::find("PartyController");
        PartyController* p = o ? o->getComponent<PartyController>() : nullptr;
        // nowplayercnt counts from one and members from zero, so a party of one gives member 0.
        // Null comes back when the scene has no controller.
        return p ? p->member(p->nowplayercnt - 1) : nullptr;
    }
    static bool shown(const char* name) {
        eng::GameObject* o = eng::GameObject::find(name);
        return o && o->activeInHierarchy();
    }
    void press(Key k) {
        app().queueKey(k);
        // The queued key takes effect only when a frame runs, so callers can check the result
        // straight after this.
        frames(1);
    }
    /// Lands the leader again after a jump.
    void land() {
        // Gives up after 240 frames without failing, so a caller that needs the ground has to
        // check jumpcnt itself.
        for (int i = 0; i < 240 && leader()->jumpcnt != 0; ++i)
            frames(1);
    }
};

TEST_F(PlayKeys, EveryPlayKeyDoesWhatItsButtonDoes) {
    ASSERT_NE(leader(), nullptr);
    for (Key k : {Key::N, Key::Space, Key::Up, Key::W}) {
        SCOPED_TRACE(eng::Input::keyName(k));
        land();
        ASSERT_EQ(leader()->jumpcnt, 0);
        press(k);
        EXPECT_EQ(leader()->jumpcnt, 1) << "jumps";
    }
    for (Key k : {Key::M, Key::X, Key::J}) {
        SCOPED_TRACE(eng::Input::keyName(k));
        // Cleared for each key, or the flag set by the previous one would let this one pass
        // without attacking.
        leader()->firstattackbutton = false;
        press(k);
        EXPECT_TRUE(leader()->firstattackbutton) << "attacks";
    }
    for (Key k : {Key::Escape, Key::P}) {
        SCOPED_TRACE(eng::Input::keyName(k));
        press(k);
        EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "pauses";
        EXPECT_TRUE(shown("PausePanel"));
        press(k);
        EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "and resumes";
        EXPECT_FALSE(shown("PausePanel"));
    }
    // A jump key while paused does nothing.
    land();
    // The leader is on the ground before the pause, so a jumpcnt of 0 afterwards can only mean
    // that Space was ignored. The last P resumes time for the magical rounds below.
    press(Key::P);
    press(Key::Space);
    EXPECT_EQ(leader()->jumpcnt, 0);
    press(Key::P);

    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    for (Key k : {Key::B, Key::LeftShift, Key::RightShift}) {
        SCOPED_TRACE(eng::Input::keyName(k));
        // Only the mode is cleared here, not the power: from the second key on, this check relies
        // on the finished magical mode having left the gauge below full.
        GC::magicalmode = false;
        press(k);
        EXPECT_FALSE(GC::magicalmode) << "only when the gauge is full";
        GC::magicalpower = GC::maxmagicalpower;
        // The full gauge is noticed by a later frame, not by the assignment, so the key waits
        // until its object is shown.
        for (int i = 0; i < 10 && !shown("setMagicalPower"); ++i)
            frames(1);
        ASSERT_TRUE(shown("setMagicalPower"));
        press(k);
        EXPECT_TRUE(GC::magicalmode) << "starts magical mode";
        // The mode has to run out by itself before the next key, whose first press expects it to
        // stay off.
        for (int i = 0; i < 2000 && GC::magicalmode; ++i)
            frames(1);
        ASSERT_FALSE(GC::magicalmode);
    }
}

TEST_F(PlayKeys, ThePromptStaysUntilPlayStartsAndTicksOffEachStep) {
    ASSERT_TRUE(shown("StartPrompt"));
    EXPECT_FALSE(shown("StartPromptJumpDone"));
    EXPECT_FALSE(shown("StartPromptAttackDone"));
    frames(600); // ten seconds of waiting: still there, in the display, not in the world
    ASSERT_TRUE(shown("StartPrompt"));
    EXPECT_EQ(eng::GameObject::find("StartPromptTitle")->getComponent<eng::Label>()->text,
              "２だんジャンプ ＋ アタックでスタート！");

    // Attack comes before the jumps to show that each step is ticked off on its own, in either
    // order.
    press(Key::X);
    frames(1);
    EXPECT_TRUE(shown("StartPromptAttackDone"));
    EXPECT_FALSE(shown("StartPromptJumpDone"));
    press(Key::Space);
    // With the frame inside press, the second Space lands nine frames after the first, while the
    // leader is still in the air, making it a double jump.
    frames(8);
    press(Key::Space);
    frames(2);
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PLAYING);
    EXPECT_FALSE(shown("StartPrompt"));

    // A later map of the run goes on playing without it.
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    // Loading again with the mode no longer at prepare is what stands for a later map.
    eng::SceneManager::loadNow("MainGame");
    frames(1);
    EXPECT_FALSE(shown("StartPrompt"));
}

TEST_F(PlayKeys, FadedPlayButtonsKeepAnOutlineAndCarryTheirKeys) {
    // Each press fades the button further, and six are enough to bring its alpha to zero.
    for (int i = 0; i < 6; ++i)
        press(Key::N);
    eng::GameObject* jump = eng::GameObject::find("pushJumpButton");
    ASSERT_NE(jump, nullptr);
    EXPECT_LE(jump->getComponent<eng::Image>()->color.a, 0.0f) << "faded as the rules say";
    eng::GameObject* outline = eng::GameObject::find("pushJumpButtonOutline");
    ASSERT_NE(outline, nullptr);
    EXPECT_GT(outline->getComponent<eng::Image>()->color.a, 0.2f) << "still findable";
    for (auto [cap, letter] :
         {std::pair{"pushJumpButtonKeyLetter", "N"}, std::pair{"pushAttackButtonKeyLetter", "M"},
          std::pair{"MagicalButtonKeyLetter", "B"}}) {
        eng::GameObject* o = eng::GameObject::find(cap);
        // The second lookup goes through the scene itself, for a letter the first one does not
        // find.
        if (!o) o = eng::SceneManager::activeScene()->find(cap, true);
        ASSERT_NE(o, nullptr) << cap;
        EXPECT_EQ(o->getComponent<eng::Label>()->text, letter);
    }
}

/// A headless App on the run scene: records into `record`, or plays `script`.
std::string playRun(const std::string& record, const eng::InputScript* script,
                    const std::vector<std::pair<int, Key>>& keys, int frames) {
    // Both runs share one process, so everything global is put back first; anything left over from
    // the first run would make the dumps differ.
    test::resetEngine();
    content::registerLayers();
    content::registerAllModules();
    GC::restoreStartValues();
    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    eng::AppConfig cfg;
    cfg.headless = cfg.deterministic = true;
    cfg.seed = 7;
    cfg.recordPath = record;
    if (script) cfg.script = *script;
    std::string state;
    {
        eng::App app(cfg);
        std::string err;
        if (!app.start(&err)) return "start failed: " + err;
        eng::SceneManager::loadNow("MainGame");
        size_t next = 0;
        for (int f = 0; f < frames; ++f) {
            // Keys must be sorted by frame: an entry whose frame has already passed never matches
            // and holds back all those after it. Entries for the same frame are queued together.
            while (next < keys.size() && keys[next].first == f)
                app.queueKey(keys[next++].second);
            app.frame();
        }
        // Dumped while the App is still alive, before the resets below.
        state = GlobalControllerJson::dump();
    } // the recording ends with the App
    eng::UiSystem::reset();
    eng::Runtime::reset();
    return state;
}

TEST(PlayKeysRecording, ARunPlayedWithTheNewKeysRecordsThemAndReplaysToTheSameEnd) {
    testsupport::TempDataDir dir;
    const std::string path = dir.file("run.txt");
    // X at 20, then Space at 30 and W at 40 as the double jump, start play. P at 150 pauses and P
    // at 170 resumes, so the replay has to reproduce a pause too.
    const std::vector<std::pair<int, Key>> keys = {
        {20, Key::X},  {30, Key::Space}, {40, Key::W},  {90, Key::Up},     {95, Key::Up},
        {140, Key::J}, {150, Key::P},    {170, Key::P}, {200, Key::Space}, {210, Key::M}};
    const std::string played = playRun(path, nullptr, keys, 400);

    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    for (const char* line : {"key X", "key SPACE", "key W", "key UP", "key J", "key P"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    std::string err;
    auto script = eng::InputScript::parse(text.str(), &err);
    ASSERT_TRUE(script) << err;
    // No key table and no recording path this time: the parsed script is the only input, over the
    // same 400 frames.
    const std::string replayed = playRun("", &*script, {}, 400);
    EXPECT_EQ(replayed, played);
    // Equal dumps alone would also pass if the keys did nothing in both runs, so this checks that
    // the mode moved on.
    EXPECT_EQ(played.find("\"nowgamemode\":1,"), std::string::npos)
        << "the keys started play: " << played.substr(0, 200);
}

} // namespace
