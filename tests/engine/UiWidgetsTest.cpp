// Widget rules that hold without any pointer: sliders keep their value in range, tweens play
// when shown and report their end, input fields keep their text within bounds.
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTween.h"
#include "support/EngineFixture.h"
#include "support/UiTestScene.h"

#include <cmath>
#include <limits>

namespace {

using eng::UiKit;

class UiWidgets : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        openScene("S");
        root = &UiKit::canvas(*eng::SceneManager::activeScene(), "Canvas")->gameObject();
    }
    eng::Scene& scene() { return *eng::SceneManager::activeScene(); }
    eng::GameObject* root = nullptr;
};

TEST_F(UiWidgets, SliderHoldsItsValueWithinTheRange) {
    eng::Slider* s = UiKit::bar(scene(), root, "magicalgauge", {0, 0}, {0, 0}, {400, 40});
    std::vector<float> seen;
    s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    s->setMaxValue(100);
    struct Case {
        float set, expect;
    } cases[] = {
        {50, 50}, {150, 100}, {-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {100, 100}};
    for (auto c : cases) {
        s->setValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect) << "set " << c.set;
    }
    // Lowering the maximum drags the value down with it; raising it leaves the value alone.
    s->setMaxValue(60);
    EXPECT_FLOAT_EQ(s->value(), 60);
    s->setMaxValue(150);
    EXPECT_FLOAT_EQ(s->value(), 60);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.4f) << "the fill follows the value";
    // Handlers hear changes of the held value only.
    EXPECT_EQ(seen, (std::vector<float>{50, 100, 0, 100, 60}));
}

TEST_F(UiWidgets, TweenPlaysWhenShownAndReportsItsEnd) {
    auto* rt = UiKit::element(scene(), root, "MapNameText", {0.5f, 0.5f}, {0, 100}, {800, 120});
    auto* tween = rt->gameObject().addComponent<eng::UiTween>();
    tween->keys = {
        {0, {0.5f, 0.5f}, 0, {0, -40}}, {0.5f, {1, 1}, 1, {0, 0}}, {1.0f, {1, 1}, 0, {0, 0}}};
    int ended = 0;
    tween->onFinished.push_back([&] {
        ++ended;
        rt->gameObject().setActive(false); // what the banner's end handler does
    });
    tween->play();
    auto* group = rt->gameObject().getComponent<eng::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "the tween fades through a canvas group it adds";
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 60);

    frames(30); // half a second at 60 frames a second
    EXPECT_NEAR(group->alpha, 1, 1e-3f);
    EXPECT_NEAR(rt->gameObject().transform().localScale().x, 1, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 100, 1e-3f) << "the offset is gone, the own position kept";
    frames(40);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(rt->gameObject().activeSelf());

    // Shown again: it starts over from the first key (a combo counter's pop), and ends again.
    rt->gameObject().setActive(true);
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(rt->gameObject().transform().localScale().x, 0.5f);
    frames(70);
    EXPECT_EQ(ended, 2);
}

TEST_F(UiWidgets, TweenStandsStillWhilePausedUnlessUnscaled) {
    auto* a = UiKit::element(scene(), root, "Scaled", {0, 0}, {0, 0}, {10, 10})
                  ->gameObject()
                  .addComponent<eng::UiTween>();
    auto* b = UiKit::element(scene(), root, "Unscaled", {0, 0}, {0, 0}, {10, 10})
                  ->gameObject()
                  .addComponent<eng::UiTween>();
    for (auto* t : {a, b}) {
        t->keys = {{0, {1, 1}, 1, {}}, {1, {2, 2}, 1, {}}};
        t->play();
    }
    b->unscaledTime = true;
    eng::Time::setTimeScale(0);
    frames(30);
    eng::Time::setTimeScale(1);
    EXPECT_FLOAT_EQ(a->elapsed(), 0);
    EXPECT_NEAR(b->elapsed(), 0.5f, 1e-4f);
}

TEST_F(UiWidgets, InputFieldTextRules) {
    auto* f = UiKit::inputField(scene(), root, "UserName", "", {0, 0}, {0, 0}, {400, 120});
    int changes = 0;
    f->onValueChanged.push_back([&](const std::string&) { ++changes; });
    f->maxLength = 4;
    f->setText("あいうえお");
    EXPECT_EQ(f->text(), "あいうえ");
    f->setText("あいうえ");
    EXPECT_EQ(changes, 1) << "the same text again is no change";
    f->setText("a\nb\rc\x01"
               "d");
    EXPECT_EQ(f->text(), "abcd");
    f->setText(std::string("\xff\xfe", 2)); // not UTF-8: kept as replacement characters
    EXPECT_EQ(f->text(), "\uFFFD\uFFFD");
}

// Typing past the limit or typing what the font cannot draw is refused with a word, never in
// silence; the counter tells how much room is left.
TEST_F(UiWidgets, InputFieldSaysWhatItRefuses) {
    auto* f = UiKit::inputField(scene(), root, "nameInputField", "", {0, 0}, {0, 0}, {400, 120});
    f->maxLength = 5;
    f->showCounter = true;
    f->limitNotice = "too long";
    f->refusedNotice = "cannot show that";
    struct Case {
        const char* name;
        std::string start, typed, text, notice;
    };
    const Case cases[] = {
        {"room left", "", "abc", "abc", ""},
        {"exactly full", "abc", "de", "abcde", ""},
        {"past the limit", "abcd", "efg", "abcde", "too long"},
        {"full already", "abcde", "f", "abcde", "too long"},
        {"an emoji", "ab", "\U0001F600", "ab", "cannot show that"},
        {"an emoji among letters", "", "a\U0001F600b", "ab", "cannot show that"},
        {"Japanese is drawn", "", "ゆうしゃ", "ゆうしゃ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->setText(c.start);
        frames(200); // any earlier message has gone
        f->typed(c.typed);
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(f->notice(), c.notice);
    }
    frames(200);
    EXPECT_EQ(f->notice(), "") << "the message goes after a while";
}

} // namespace
