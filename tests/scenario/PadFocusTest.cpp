// A pad player's way around the screens: from where the focus starts, the d-pad reaches every
// button a pointer could press (home, pause panel, result screen and board, account screens),
// A presses the focused one and nothing under it, and the run's own buttons stay the pad's.
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/home/CharacterSelectController.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"

#include <deque>
#include <set>
#include <string>

namespace {

using eng::PadButton;
using GC = GlobalController;

class PadFocus : public test::HomeFixture {
protected:
    void TearDown() override {
        eng::Time::setTimeScale(1);
        HomeFixture::TearDown();
    }
    static eng::Button* button(const std::string& name) {
        eng::Button* found = nullptr;
        for (auto& scene : eng::SceneManager::openScenes())
            scene->forEachObject([&](eng::GameObject& o) {
                if (o.activeInHierarchy() && o.name() == name)
                    found = o.getComponent<eng::Button>();
                return found == nullptr;
            });
        return found;
    }
    static std::string focused() {
        eng::Button* b = eng::UiSystem::padFocus();
        return b ? b->gameObject().name() : "<none>";
    }
    void pad(PadButton b) {
        app().queuePad(b);
        frames(1);
    }
    /// The buttons a pointer could press now: active, interactable and meant for the focus.
    static std::set<std::string> pressable() {
        std::set<std::string> out;
        for (const auto& e : eng::UiSystem::dump())
            if (e.interactable.value_or(false))
                if (eng::Button* b = button(e.name); b && b->navigable) out.insert(e.name);
        return out;
    }
    /// Every button the d-pad reaches from the focus's start, trying each direction from each.
    std::set<std::string> reachable() {
        pad(PadButton::Guide); // the pad is in use: the focus takes its place
        std::set<std::string> seen{focused()};
        std::deque<std::string> todo{focused()};
        while (!todo.empty()) {
            std::string from = todo.front();
            todo.pop_front();
            for (PadButton d :
                 {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right}) {
                eng::UiSystem::setPadFocus(button(from));
                pad(d);
                if (seen.insert(focused()).second) todo.push_back(focused());
            }
        }
        seen.erase("<none>");
        return seen;
    }
};

TEST_F(PadFocus, TheDpadReachesEveryButtonOfEachScreen) {
    struct Screen {
        const char* scene;
        bool fromRun; // the result screen after a run: retry and the video are offered
        const char* start;
    } screens[] = {
        {"CharacterSelect", false, "onCharacterSelect"},
        {"RankingBoard", true, nullptr},
        {"Loginsignin", false, nullptr},
        {"LogOut", false, nullptr},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.scene);
        GC::iscontinue = s.fromRun;
        GC::getstarcnt = s.fromRun ? 10 : 0;
        GC::gettotalmileage = s.fromRun ? 300 : 0;
        open(s.scene);
        frames(90); // panels popped in, the board over the result screen
        std::set<std::string> all = pressable();
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(reachable(), all);
        if (s.start) {
            pad(PadButton::Guide);
            eng::UiSystem::setPadFocus(nullptr);
            pad(PadButton::Guide);
            EXPECT_EQ(focused(), s.start) << "where a pad player starts";
        }
    }
}

// Home: the focus starts on the confirm button, whose left and right move the cards; up leaves
// it for the other buttons, and A presses the one the focus is on.
TEST_F(PadFocus, HomeMovesTheCardsFromConfirmAndPressesTheFocusedButton) {
    open("CharacterSelect");
    frames(2);
    pad(PadButton::Right);
    EXPECT_EQ(focused(), "onCharacterSelect");
    frames(60);
    EXPECT_EQ(eng::GameObject::find("CharacterSelectController")
                  ->getComponent<CharacterSelectController>()
                  ->selectcharanum,
              1)
        << "right on confirm moves one card";

    // Up and along the top row to the language button, then A.
    const int lang = GC::langsetting;
    pad(PadButton::Up);
    EXPECT_NE(focused(), "onCharacterSelect");
    const std::set<std::string> topRight = {"onRankingButtonPushed", "onAccountButtonPressed",
                                            "onPressed"};
    for (int i = 0; i < 6 && !topRight.count(focused()); ++i)
        pad(PadButton::Up);
    for (int i = 0; i < 6 && focused() != "onLanguageButtonPressed"; ++i)
        pad(PadButton::Left);
    ASSERT_EQ(focused(), "onLanguageButtonPressed");
    pad(PadButton::A);
    EXPECT_NE(GC::langsetting, lang) << "A pressed the focused button";
    EXPECT_EQ(eng::SceneManager::activeScene()->name(), "CharacterSelect")
        << "and not the confirm button";

    // A panel over the screen takes the focus; closing it gives the screen its own back.
    eng::UiSystem::tap("ScrollHintLeft"); // back to card 0
    frames(60);
    pad(PadButton::Guide);
    eng::UiSystem::setPadFocus(button("onCharacterSelect"));
    for (int i = 0; i < 19; ++i)
        pad(PadButton::Right);
    auto* home = eng::GameObject::find("CharacterSelectController")
                     ->getComponent<CharacterSelectController>();
    ASSERT_TRUE(framesUntil([&] { return home->selectcharanum == 19; }, 900));
    frames(60);
    pad(PadButton::A); // the scroll card: the credits
    ASSERT_NE(button("closeCreditPanel"), nullptr);
    frames(1);
    EXPECT_EQ(focused(), "closeCreditPanel");
    pad(PadButton::A);
    EXPECT_EQ(button("closeCreditPanel"), nullptr);
    frames(1);
    EXPECT_EQ(focused(), "onCharacterSelect");
}

// In a run a pad's A jumps: the play buttons are no place for the focus. Paused, the focus
// starts on the resume button; A there resumes, and the party does not jump with it.
TEST_F(PadFocus, ARunKeepsTheJumpAndThePausePanelResumesWithoutAJump) {
    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    open("MainGame");
    frames(5);
    auto leader = [] {
        auto* p = eng::GameObject::find("PartyController")->getComponent<PartyController>();
        return p->member(p->nowplayercnt - 1);
    };
    pad(PadButton::A);
    EXPECT_EQ(leader()->jumpcnt, 1) << "A jumps";
    EXPECT_EQ(focused(), "<none>");
    for (int i = 0; i < 240 && leader()->jumpcnt != 0; ++i)
        frames(1);
    ASSERT_EQ(leader()->jumpcnt, 0);

    pad(PadButton::Start);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    frames(1);
    EXPECT_EQ(focused(), "onPauseButtonPressed");
    std::set<std::string> all = pressable();
    EXPECT_EQ(reachable(), all);
    EXPECT_TRUE(all.count("onRetryButtonPressed") && all.count("onSeButtonPressed"));

    eng::UiSystem::setPadFocus(button("onPauseButtonPressed"));
    pad(PadButton::A);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "resumed";
    frames(2);
    EXPECT_EQ(leader()->jumpcnt, 0) << "the A that resumed is not also a jump";
    EXPECT_EQ(focused(), "<none>");
}

} // namespace
