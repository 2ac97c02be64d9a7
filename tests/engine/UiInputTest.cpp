// Pointer input on the UI: which element a press reaches, when buttons fire, how scroll views
// drag, and the automation hooks (tap, dump, screen position).
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"
#include "support/UiTestScene.h"

#include <string>
#include <vector>

namespace {

using eng::PointerEvent;
using eng::UiKit;
using eng::Vec2;

// Gives each test a freshly reset UI and two records to compare: `log` for what listeners were
// told, `recorded` for what the UI system reported to its recorder. Tests open a scene first, then
// build their elements with the helpers.
class UiInput : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::UiSystem::reset();
        // Installed after the reset, so that the reset cannot affect it. The lambda holds `this`,
        // so it must not be called once the fixture is gone.
        eng::UiSystem::setRecorder([this](const std::string& line, int64_t ago) {
            // `ago` is how many frames back the action began: a tap reported at once ends in "@0",
            // a drag begun five frames earlier in "@5".
            recorded.push_back(line + " @" + std::to_string(ago));
        });
    }
    void TearDown() override {
        eng::UiSystem::reset();
        EngineFixture::TearDown();
    }

    // Dereferences the active scene, so openScene() has to come before this and before the helpers
    // that use it.
    eng::Scene& scene() { return *eng::SceneManager::activeScene(); }
    eng::GameObject* canvas(int sortOrder = 0, const std::string& name = "Canvas") {
        return &UiKit::canvas(scene(), name, sortOrder)->gameObject();
    }
    // A button that counts its presses into `log` under its own name.
    eng::Button* button(eng::GameObject* parent, const std::string& name, Vec2 topLeft,
                        Vec2 size = {200, 200}) {
        eng::Button* b = UiKit::button(scene(), parent, name, "", {0, 0}, topLeft, size);
        b->addListener([this, name] { log.push_back(name); });
        return b;
    }

    // Shared by all listeners of a test, so it shows their order as well as which ones fired.
    // UiScroll adds its drag events here too.
    std::vector<std::string> log;
    std::vector<std::string> recorded;
};

TEST_F(UiInput, TopmostElementTakesThePress) {
    openScene("S");
    eng::GameObject* low = canvas(0, "Low");
    eng::GameObject* high = canvas(5, "High");
    button(low, "Under", {100, 100});
    button(low, "Over", {150, 150}); // later sibling: drawn on top of "Under"
    button(high, "Front", {600, 100});
    button(low, "Behind", {600, 100}); // created later, but its canvas sorts lower
    frames(1);

    test::click({160, 160}); // the overlap of Under and Over
    test::click({110, 110}); // only Under
    test::click({650, 150}); // Front's canvas is above Behind's
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under", "Front"}));
    // The recorder names the button that took the press, in the same order as the listeners ran.
    EXPECT_EQ(recorded, (std::vector<std::string>{"tap Over @0", "tap Under @0", "tap Front @0"}));
}

TEST_F(UiInput, PassedOverElementsLetThePressThrough) {
    openScene("S");
    eng::GameObject* c = canvas();
    button(c, "Base", {100, 100}, {400, 400});
    // An inactive button, a label (not a press target by default), a group that does not
    // block, a disabled button component: all over Base, none of them takes the press.
    button(c, "Hidden", {100, 100})->gameObject().setActive(false);
    UiKit::label(scene(), c, "Caption", "見出し", {0, 0}, {100, 100}, {400, 100});
    eng::Button* ghost = button(c, "Ghost", {100, 300});
    // Ghost keeps its own image and button settings; the group on the same object is what lets the
    // press through.
    ghost->gameObject().addComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    eng::Button* off = button(c, "Off", {300, 300});
    off->setEnabled(false);
    // The button component and its image's raycastTarget are both off, so this covers the pair
    // together, not either one alone.
    off->gameObject().getComponent<eng::Image>()->raycastTarget = false;
    frames(1);

    // Base spans 100 to 500 on both axes. The points lie in turn under Hidden and Caption, under
    // Ghost, and under Off.
    for (Vec2 p : {Vec2{150, 150}, Vec2{150, 350}, Vec2{350, 350}})
        test::click(p);
    EXPECT_EQ(log, (std::vector<std::string>(3, "Base")));
    // Nothing but the canvas covers this point, and a canvas by itself is not a hit.
    EXPECT_EQ(eng::UiSystem::hitTest({50, 50}), nullptr);
}

TEST_F(UiInput, ButtonFiresOnReleaseOverItAndOnlyWhenInteractable) {
    openScene("S");
    eng::GameObject* c = canvas();
    eng::Button* b = button(c, "Go", {100, 100});
    frames(1);

    test::pointer(PointerEvent::Kind::Down, {150, 150});
    EXPECT_TRUE(b->isHeld());
    EXPECT_TRUE(log.empty()) << "fires on release, not on press";
    // The button spans 100 to 300, so this point is well off it while the pointer is still down.
    test::pointer(PointerEvent::Kind::Move, {600, 600});
    EXPECT_FALSE(b->isHeld()) << "the pressed look follows the finger off the button";
    test::pointer(PointerEvent::Kind::Up, {600, 600});
    EXPECT_TRUE(log.empty()) << "released elsewhere: no press";

    // The flag has to stop both ways in: a real click and a tap by name.
    b->interactable = false;
    test::click({150, 150});
    EXPECT_FALSE(eng::UiSystem::tap("Go"));
    b->interactable = true;
    // The group sits on the canvas, above the button. The button's own flag is true again, yet
    // isInteractable() must also take the group into account.
    c->addComponent<eng::CanvasGroup>()->interactable = false;
    EXPECT_FALSE(b->isInteractable());
    test::click({150, 150});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(recorded.empty());
}

TEST_F(UiInput, TapByNameFindsTheActiveButton) {
    openScene("S");
    eng::GameObject* c = canvas();
    button(c, "Twin", {0, 0})->gameObject().setActive(false);
    // Built without the fixture's helper, so it never writes to `log`. Only the inactive twin
    // would, which is how the test tells which of the two was tapped.
    eng::Button* live = UiKit::button(scene(), c, "Twin", "", {0, 0}, {300, 0}, {200, 200});
    int order = 0, first = 0, second = 0;
    // The shared counter gives each listener its turn: 1 and 2 mean they ran once each, in the
    // order they were added.
    live->addListener([&] { first = ++order; });
    live->addListener([&] { second = ++order; });
    UiKit::label(scene(), c, "JustText", "x", {0, 0}, {0, 400}, {100, 100});

    EXPECT_TRUE(eng::UiSystem::tap("Twin"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(log.empty()) << "the inactive twin is passed over";

    // Clears earlier messages so the searches below can only match what these taps log.
    eng::Log::clearCapture();
    EXPECT_FALSE(eng::UiSystem::tap("Nobody"));
    EXPECT_TRUE(eng::Log::containsFragment("no active UI object named 'Nobody'"));
    EXPECT_FALSE(eng::UiSystem::tap("JustText"));
    EXPECT_TRUE(eng::Log::containsFragment("'JustText' is not a button"));
    EXPECT_TRUE(recorded.empty()) << "script taps are recorded by the caller, not twice";
}

TEST_F(UiInput, DumpListsActiveTextAndButtonsInSceneOrder) {
    openScene("S");
    eng::GameObject* c = canvas();
    UiKit::label(scene(), c, "Title", "タイトル", {0, 0}, {0, 0}, {400, 100});
    // A button with a caption yields two entries: the button itself, which has no text, then its
    // label "SendCaption".
    eng::Button* b = UiKit::button(scene(), c, "Send", "送信", {0, 0}, {0, 200}, {300, 150});
    b->interactable = false;
    UiKit::label(scene(), c, "Gone", "x", {0, 0}, {0, 0}, {10, 10})->gameObject().setActive(false);
    auto* muted = UiKit::label(scene(), c, "Muted", "y", {0, 0}, {0, 0}, {10, 10});
    // A disabled label is left out although its object is active, just as the inactive "Gone" is.
    muted->setEnabled(false);
    auto* pw = UiKit::inputField(scene(), c, "PassWord", "", {0, 0}, {0, 400}, {300, 120}, true);
    pw->setText("hunter2");
    // Has neither text nor a button, so it adds no entry; that leaves the four checked below.
    UiKit::element(scene(), c, "Plain", {0, 0}, {0, 0}, {10, 10});

    auto dump = eng::UiSystem::dump();
    ASSERT_EQ(dump.size(), 4u);
    EXPECT_EQ(dump[0].name, "Title");
    EXPECT_EQ(dump[0].text, "タイトル");
    EXPECT_FALSE(dump[0].interactable);
    EXPECT_EQ(dump[1].name, "Send");
    EXPECT_EQ(dump[1].interactable, false);
    EXPECT_FALSE(dump[1].text);
    EXPECT_EQ(dump[2].name, "SendCaption");
    EXPECT_EQ(dump[2].text, "送信");
    EXPECT_EQ(dump[3].name, "PassWord");
    // One dot for each of the seven characters: the dump shows the field's masked form, not what
    // setText() stored.
    EXPECT_EQ(dump[3].text, "●●●●●●●") << "a password never shows in the clear";
}

TEST_F(UiInput, ScreenPositionIsTheCentreOnTheCanvas) {
    openScene("S");
    eng::GameObject* c = canvas();
    // The anchor also picks the element's own reference corner. With {1, 1} the bottom right
    // corner lies at 1920 - 100, 1080 - 50, and the centre is half the size further in, at 1720,
    // 980.
    UiKit::element(scene(), c, "Corner", {1, 1}, {-100, -50}, {200, 100});
    auto* parent = UiKit::element(scene(), c, "Parent", {0.5f, 0.5f}, {0, 0}, {400, 400});
    parent->gameObject().transform().setLocalScale({0.5f, 0.5f, 1});
    UiKit::element(scene(), &parent->gameObject(), "Child", {0, 0}, {0, 0}, {100, 100});
    // Created this frame, not laid out yet: the position is still right.
    auto a = eng::UiSystem::screenPosition("Corner");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->x, 1920 - 100 - 100);
    EXPECT_FLOAT_EQ(a->y, 1080 - 50 - 50);
    auto b = eng::UiSystem::screenPosition("Child");
    ASSERT_TRUE(b);
    // Parent spans 860..1060 on screen at half scale; the child's centre is 25 px in.
    EXPECT_FLOAT_EQ(b->x, 960 - 100 + 25);
    EXPECT_FLOAT_EQ(b->y, 540 - 100 + 25);
    EXPECT_FALSE(eng::UiSystem::screenPosition("Missing"));
}

// Adds a scroll view to the UiInput fixture. `sv` and `card` are null until build() has run, so
// each test calls it first.
class UiScroll : public UiInput {
protected:
    // A 600 px wide horizontal list whose content is 1600 px wide, with a card button at its
    // start.
    void build(bool clamped = true) {
        openScene("S");
        eng::GameObject* c = canvas();
        // The viewport covers x 100 to 700 on screen. Content 1600 wide can move 600 - 1600 =
        // -1000 at most before its right end would come inside.
        sv = UiKit::scrollView(scene(), c, "Row", {0, 0}, {100, 100}, {600, 300}, {1600, 300});
        sv->movement =
            clamped ? eng::ScrollView::Movement::Clamped : eng::ScrollView::Movement::Unrestricted;
        // Drag events share `log` with the card's presses, so one comparison shows both that a
        // drag took place and that the card did not fire.
        sv->onBeginDrag.push_back([this] { log.push_back("begin"); });
        sv->onEndDrag.push_back([this] { log.push_back("end"); });
        sv->onValueChanged.push_back([this](Vec2) { ++moves; });
        // Content offset 20 plus the view's 100 puts the card at 120 to 320 on screen, under the
        // press points the tests use.
        card = button(&sv->content->gameObject(), "Card", {20, 20});
        frames(1);
    }
    // Zero at rest and negative when the content has moved left.
    float x() const { return sv->content->anchoredPosition.x; }

    eng::ScrollView* sv = nullptr;
    eng::Button* card = nullptr;
    int moves = 0;
};

TEST_F(UiScroll, DragMovesTheContentByTheFingersDistance) {
    build();
    test::pointer(PointerEvent::Kind::Down, {300, 200}); // on the card
    frames(2);
    test::pointer(PointerEvent::Kind::Move, {290, 200});
    EXPECT_FALSE(sv->isDragging()) << "within the threshold it is still a press";
    // 200 px left of the press, which is past the threshold. The 10 px downwards must not move the
    // content.
    test::pointer(PointerEvent::Kind::Move, {100, 210});
    EXPECT_TRUE(sv->isDragging());
    EXPECT_FLOAT_EQ(x(), -200) << "from the press point, so nothing of the threshold is lost";
    EXPECT_FLOAT_EQ(sv->content->anchoredPosition.y, 0) << "a horizontal list moves sideways only";
    frames(3);
    // The release is itself a move: the content goes from -200 to -250 with no Move event in
    // between.
    test::pointer(PointerEvent::Kind::Up, {50, 210});
    EXPECT_FLOAT_EQ(x(), -250);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"})) << "the drag cancelled the card";
    EXPECT_GE(moves, 2);
    ASSERT_EQ(recorded.size(), 1u);
    // Carries the pointer's whole travel, including the 10 px of y that the list ignored. The
    // press came 2 + 3 frames before the release, hence the fives.
    EXPECT_EQ(recorded[0], "drag Row -250 10 5 @5")
        << "reported at its end, for the frame it began";
}

TEST_F(UiScroll, ClampedContentStaysOverTheViewport) {
    build();
    test::pointer(PointerEvent::Kind::Down, {300, 200});
    test::pointer(PointerEvent::Kind::Move, {900, 200}); // pull right: the start is the limit
    EXPECT_FLOAT_EQ(x(), 0);
    test::pointer(PointerEvent::Kind::Move, {300 - 5000, 200});
    EXPECT_FLOAT_EQ(x(), -1000) << "1600 wide in 600: at most 1000 to the left";
    test::pointer(PointerEvent::Kind::Up, {300 - 5000, 200});
    // Code that moves the content past a limit is held back after the frame's updates.
    sv->content->anchoredPosition.x = -4000;
    frames(1);
    EXPECT_FLOAT_EQ(x(), -1000);
    // Explicit limits take the place of the range worked out from the sizes: content resting at
    // -1000 has to come in to -480.
    sv->horizontalLimits = Vec2{-480, 200};
    frames(1);
    EXPECT_FLOAT_EQ(x(), -480);
}

TEST_F(UiScroll, UnrestrictedContentFollowsAnywhere) {
    build(false);
    test::pointer(PointerEvent::Kind::Down, {300, 200});
    test::pointer(PointerEvent::Kind::Move, {1300, 200});
    test::pointer(PointerEvent::Kind::Up, {1300, 200});
    // The full 1000 px of travel, where the clamped list would have stayed at 0.
    EXPECT_FLOAT_EQ(x(), 1000);
}

TEST_F(UiScroll, ShortPressInsideTheListStillTapsTheCard) {
    build();
    test::pointer(PointerEvent::Kind::Down, {150, 150});
    // 8 px is within the drag threshold and still over the card, so neither "begin" nor "end" is
    // logged and the content stays put.
    test::pointer(PointerEvent::Kind::Move, {158, 150});
    test::pointer(PointerEvent::Kind::Up, {158, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Card"}));
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(UiScroll, MaskHidesRowsOutsideTheViewportFromPresses) {
    build();
    // The content runs on to the right beyond the viewport; a card there is clipped away.
    button(&sv->content->gameObject(), "FarCard", {900, 20});
    frames(1);
    // FarCard covers x 1000 to 1200 on screen, so the point is on the card but beyond the
    // viewport's right edge at 700.
    EXPECT_EQ(eng::UiSystem::hitTest({1050, 150}), nullptr);
    // The same point with the mask off reaches the card, which shows that the mask, not the
    // layout, caused the miss.
    sv->viewport->gameObject().getComponent<eng::Mask>()->setEnabled(false);
    EXPECT_EQ(eng::UiSystem::hitTest({1050, 150}),
              &scene().find("FarCard")->transform().gameObject());
}

TEST_F(UiInput, InteractiveSliderFollowsThePointer) {
    openScene("S");
    eng::GameObject* c = canvas();
    eng::Slider* s = UiKit::bar(scene(), c, "Volume", {0, 0}, {100, 100}, {1000, 120});
    s->setMaxValue(10);
    s->interactable = true;
    s->wholeNumbers = true;
    frames(1);
    // 370 px along a 1000 px bar with a maximum of 10 is 3.7, which wholeNumbers rounds to 4;
    // cutting off the fraction would give 3.
    test::pointer(PointerEvent::Kind::Down, {100 + 370, 160});
    EXPECT_FLOAT_EQ(s->value(), 4);
    // Far beyond the bar's right end: the pointer keeps control of the slider and the value stops
    // at the maximum.
    test::pointer(PointerEvent::Kind::Move, {5000, 160});
    EXPECT_FLOAT_EQ(s->value(), 10);
    test::pointer(PointerEvent::Kind::Up, {5000, 160});
    s->interactable = false; // a display bar ignores the pointer
    // Near the left end, where an interactive slider would drop to 1 or less.
    test::click({150, 160});
    EXPECT_FLOAT_EQ(s->value(), 10);
}

TEST_F(UiInput, InputFieldFocusTypingAndRecording) {
    openScene("S");
    eng::GameObject* c = canvas();
    auto* name =
        UiKit::inputField(scene(), c, "nameInputField", "なまえ", {0, 0}, {100, 100}, {600, 120});
    name->maxLength = 6;
    auto* pw = UiKit::inputField(scene(), c, "PassWord", "", {0, 0}, {100, 300}, {600, 120}, true);
    std::vector<std::string> ended;
    name->onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
    frames(1);

    test::click({200, 150});
    ASSERT_EQ(eng::UiSystem::focusedField(), name);
    // Typing goes through the input queue: text is queued, processInput() hands it to the focused
    // field, and beginFrame() starts the next round.
    eng::Input::typeText("ゆう");
    eng::UiSystem::processInput();
    eng::Input::beginFrame();
    // The field already holds two characters. The tab and the line break are dropped, four kana
    // fill it to six, and "!" would be the seventh.
    eng::Input::typeText("しゃ\tです\n!");
    eng::UiSystem::processInput();
    eng::Input::beginFrame();
    EXPECT_EQ(name->text(), "ゆうしゃです") << "six characters at most, no control characters";
    // Each kana takes three bytes in UTF-8, so removing a single byte would leave a broken
    // character behind.
    eng::Input::pressKey(eng::Key::Backspace);
    eng::UiSystem::processInput();
    eng::Input::releaseKey(eng::Key::Backspace);
    eng::Input::beginFrame();
    EXPECT_EQ(name->text(), "ゆうしゃで") << "one character, not one byte";

    // No key confirms the edit; losing the focus is enough to call onEndEdit with the final text.
    test::click({200, 350}); // focus moves to the password field: the name edit ends
    EXPECT_EQ(ended, (std::vector<std::string>{"ゆうしゃで"}));
    eng::Input::typeText("s3cret");
    eng::UiSystem::processInput();
    eng::Input::beginFrame();
    EXPECT_EQ(pw->text(), "s3cret");
    EXPECT_EQ(pw->displayText(), "●●●●●●");

    // Each processed change records the field's whole text, not just the characters added, so the
    // Backspace appears as a shorter text.
    EXPECT_EQ(recorded, (std::vector<std::string>{"text nameInputField ゆう @0",
                                                  "text nameInputField ゆうしゃです @0",
                                                  "text nameInputField ゆうしゃで @0",
                                                  "text PassWord <password> @0"}))
        << "the password is never written to a recording, only that one was typed";
    // Typing by name replaces the content, "s3cret" becoming "other", whereas typed input is
    // appended. An unknown name gives false.
    EXPECT_TRUE(eng::UiSystem::typeText("PassWord", "other"));
    EXPECT_EQ(pw->text(), "other");
    EXPECT_FALSE(eng::UiSystem::typeText("Nowhere", "x"));
}

} // namespace
