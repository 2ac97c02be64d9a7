#include "content/ui/RunHud.h"

#include "content/ui/HudArt.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DeviceGlyphs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/UiTween.h"

#include <initializer_list>

namespace content::hud {

namespace {

using eng::Color;
using eng::TextAlign;
using eng::UiKit;
using eng::Vec2;
namespace TextSize = eng::TextSize;

// How far the full-window layers (the magical flash, the pause panel's shade) reach past the
// canvas, canvas pixels: the canvas is letterboxed in the window, and a 9:16 window's bars are
// about 1170 high, an ultrawide 32:9 one's about 960 wide.
constexpr float kBleed = 1400;

// Canvas order, bottom to top.
constexpr int kHudCanvasOrder = 0;
constexpr int kPauseCanvasOrder = 10;
constexpr int kPauseButtonCanvasOrder = 11;

// The HUD's own colours over the palette of the house kit.
constexpr Color kGlass = Color::hex(0x1B1433, 0.55f); // dark translucent panels over the world
constexpr Color kGlassShade = Color::hex(0x120C26, 0.7f);
constexpr Color kMileFill = Color::hex(0x9CF06A);
constexpr Color kMileFillShade = Color::hex(0x2FAE4A);
constexpr Color kMagicFill = Color::hex(0xF3A8FF);
constexpr Color kMagicFillShade = Color::hex(0x8A3FE0);
constexpr Color kBannerTop = Color::hex(0x7A5CFF);
constexpr Color kBannerBottom = Color::hex(0x4B2FC4);
constexpr Color kGoldText = Color::hex(0xFFD23B);
constexpr Color kGoldOutline = Color::hex(0x5A2A08);

eng::Image* icon(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                 eng::SpriteRef art, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = UiKit::element(s, parent, name, anchor, pos, size);
    auto* img = rt->gameObject().addComponent<eng::Image>(std::move(art));
    img->raycastTarget = false;
    return img;
}

/// A dark translucent rounded panel: HUD groups over the world, which stays visible through it.
eng::Image* glassPanel(eng::Scene& s, eng::GameObject* parent, const std::string& name, Vec2 anchor,
                       Vec2 pos, Vec2 size, float radius) {
    auto* rt = UiKit::element(s, parent, name, anchor, pos, size);
    auto* img = rt->gameObject().addComponent<eng::Image>();
    img->color = kGlass;
    img->gradientBottom = kGlassShade;
    img->cornerRadius = radius;
    img->borderWidth = 4;
    img->borderColor = Color{1, 1, 1, 0.35f};
    img->raycastTarget = false;
    return img;
}

eng::Label* hudLabel(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                     const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
                     TextAlign align = TextAlign::Center) {
    eng::Label* l = UiKit::label(s, parent, name, text, anchor, pos, size, fontSize);
    l->align = align;
    return l;
}

/// A round play button in a lower corner: its body picture (white-tinted: the colours are in the
/// art, so the fading alpha is all the controller changes) and its icon as the first child.
/// A key's letter on a small dark cap: what a keyboard player presses for a button. Desktops
/// only; a phone has no keys.
eng::GameObject* keyCap(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                        const std::string& letter, Vec2 anchor, Vec2 pos) {
    if (eng::Device::isPhone()) return nullptr;
    auto* cap = UiKit::element(s, parent, name, anchor, pos, {64, 64});
    auto* img = cap->gameObject().addComponent<eng::Image>();
    img->color = Color::hex(0x231257, 0.82f);
    img->cornerRadius = 16;
    img->borderWidth = 4;
    img->borderColor = Color{1, 1, 1, 0.9f};
    img->raycastTarget = false;
    auto* l = hudLabel(s, &cap->gameObject(), name + "Letter", letter, {0.5f, 0.5f}, {0, -2},
                       {60, 60}, TextSize::Body);
    l->bold = true;
    l->outlineWidth = 0;
    return &cap->gameObject();
}

/// A pad button's glyph: a face button as a round badge in its usual colour with its letter,
/// Start as a small pill. Shown in place of the key cap while a pad is in use.
struct PadGlyph {
    const char* text;
    Color color;
};
constexpr PadGlyph kPadA{"A", Color::hex(0x3FB950)};
constexpr PadGlyph kPadX{"X", Color::hex(0x3D7BE0)};
constexpr PadGlyph kPadY{"Y", Color::hex(0xE8A317)};
constexpr PadGlyph kPadB{"B", Color::hex(0xD9403A)};
constexpr PadGlyph kPadStart{"START", Color::hex(0x3A3550)};

eng::GameObject* padGlyph(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                          PadGlyph glyph, Vec2 anchor, Vec2 pos, float round = 70) {
    const bool pill = std::string(glyph.text).size() > 1;
    const Vec2 size = pill ? Vec2{124, 52} : Vec2{round, round};
    auto* badge = UiKit::element(s, parent, name, anchor, pos, size);
    auto* img = badge->gameObject().addComponent<eng::Image>();
    img->color = glyph.color;
    img->gradientBottom = glyph.color * Color{0.72f, 0.72f, 0.72f, 1};
    img->cornerRadius = size.y * 0.5f;
    img->borderWidth = 4;
    img->borderColor = Color{1, 1, 1, 0.95f};
    img->shadowSize = 8;
    img->shadowOffset = {0, 3};
    img->raycastTarget = false;
    auto* l =
        hudLabel(s, &badge->gameObject(), name + "Letter", glyph.text, {0.5f, 0.5f}, {0, -2}, size,
                 pill         ? TextSize::Small
                 : round < 70 ? TextSize::Body
                              : TextSize::Body + 4);
    l->bold = true;
    l->outlineColor = Color::hex(0x14102A, 0.8f);
    l->outlineWidth = 3;
    badge->gameObject().setActive(false);
    return &badge->gameObject();
}

/// The key cap and the pad glyph of a control, switched by the device the player last used.
void controlHints(eng::Scene& s, eng::GameObject* control, const std::string& name,
                  const std::string& letter, PadGlyph glyph, Vec2 anchor, Vec2 pos) {
    auto* hints = control->addComponent<eng::DeviceGlyphs>();
    if (!letter.empty()) hints->keyLook = keyCap(s, control, name + "Key", letter, anchor, pos);
    hints->padLook = padGlyph(s, control, name + "Pad", glyph, anchor, pos);
}

eng::Button* playButton(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                        eng::SpriteRef body, eng::SpriteRef iconArt, Vec2 anchor, Vec2 pos,
                        const std::string& keyLetter, PadGlyph glyph) {
    constexpr float kSize = 270;
    auto* rt = UiKit::element(s, parent, name, anchor, pos, {kSize, kSize});
    auto* img = rt->gameObject().addComponent<eng::Image>(std::move(body));
    img->color = Color{1, 1, 1, 1};
    icon(s, &rt->gameObject(), name + "Icon", std::move(iconArt), {0.5f, 0.5f}, {0, -4},
         {150, 150});
    // The button fades with use and is invisible on later maps; its outline stays, faint, so a
    // thumb always finds it.
    icon(s, &rt->gameObject(), name + "Outline", playButtonRing(), {0.5f, 0.5f}, {0, 0},
         {kSize, kSize})
        ->color = Color{1, 1, 1, 0.3f};
    controlHints(s, &rt->gameObject(), name, keyLetter, glyph, {0.5f, 0}, {0, -20});
    auto* b = rt->gameObject().addComponent<eng::Button>();
    // A jump must act in the frame the thumb lands, not when it lifts.
    b->fireOnPress = true;
    // A pad has its own buttons for it.
    b->navigable = false;
    b->pressedColor = Color{0.85f, 0.85f, 0.9f, 1};
    return b;
}

eng::UiTween* tween(eng::GameObject& o, std::vector<eng::TweenKey> keys) {
    auto* t = o.addComponent<eng::UiTween>();
    t->keys = std::move(keys);
    return t;
}

void buildMileage(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    eng::GameObject* panel =
        &glassPanel(s, root, "MileagePanel", {0, 0}, {28, 24}, {548, 168}, 34)->gameObject();
    icon(s, panel, "GoalFlagIcon", goalFlagIcon(), {0, 0}, {20, 12}, {72, 72});
    hudLabel(s, panel, "GoalCaption", "ゴールまで", {0, 0}, {102, 18}, {260, 60}, TextSize::Body,
             TextAlign::Left);
    hud.goalmileagetext = hudLabel(s, panel, "goalmileagetext", "300", {1, 0}, {-24, 10}, {200, 70},
                                   TextSize::Large + 8, TextAlign::Right);
    hud.remainmileagebar = UiKit::bar(s, panel, "remainmileagebar", {0, 0}, {22, 94}, {504, 52},
                                      kMileFill, kMileFillShade);
    hud.remainmileagebar->setMaxValue(300);

    // Total mileage and stars in one row under the panel: the band the HUD keeps clear of the
    // party stays shallow (the camera keeps the party under it).
    icon(s, root, "RunnerIcon", runnerIcon(), {0, 0}, {34, 198}, {72, 72});
    hud.mileagetext = hudLabel(s, root, "mileagetext", "0", {0, 0}, {112, 192}, {230, 84},
                               TextSize::Title, TextAlign::Left);
    hud.mileagetext->shrinkToFit = true;
    icon(s, root, "StarIcon", starIcon(), {0, 0}, {356, 198}, {72, 72});
    hud.getpointstartext = hudLabel(s, root, "getpointstartext", "0", {0, 0}, {434, 192}, {150, 84},
                                    TextSize::Title, TextAlign::Left);
    hud.getpointstartext->shrinkToFit = true;
    hud.getpointstartext->color = kGoldText;
    hud.getpointstartext->outlineColor = kGoldOutline;
}

void buildQuestBox(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    eng::Image* box = UiKit::panel(s, root, "QuestBox", {0.5f, 0}, {86, 22}, {840, 156}, 34);
    box->raycastTarget = false;
    eng::GameObject* q = &box->gameObject();
    icon(s, q, "QuestIcon", questScrollIcon(), {0, 0.5f}, {26, 0}, {92, 92});
    hud.questtext = UiKit::label(s, q, "questtext", "＜クエスト＞", {0, 0}, {134, 14}, {680, 64},
                                 TextSize::Body, true);
    hud.questtext->align = TextAlign::Left;
    hud.questtext->shrinkToFit = true;

    hud.questprogresstext = UiKit::label(s, q, "questprogresstext", "0", {0, 0}, {134, 80},
                                         {110, 62}, TextSize::Large, true);
    hud.questprogresstext->align = TextAlign::Right;
    hud.questprogresstext->color = eng::palette::SecondaryShade;
    hud.questslashtext = UiKit::label(s, q, "questslashtext", "/", {0, 0}, {250, 80}, {44, 62},
                                      TextSize::Large, true);
    hud.questslashtext->color = eng::palette::InkSoft;
    hud.questparamtext = UiKit::label(s, q, "questparamtext", "0", {0, 0}, {300, 80}, {120, 62},
                                      TextSize::Large, true);
    hud.questparamtext->align = TextAlign::Left;
    hud.questparamtext->color = eng::palette::Ink;

    hud.questrewardtext = hudLabel(s, q, "questrewardtext", "+0", {1, 0}, {-150, 78}, {300, 66},
                                   TextSize::Large, TextAlign::Right);
    hud.questrewardtext->color = kGoldText;
    hud.questrewardtext->outlineColor = kGoldOutline;
    icon(s, &hud.questrewardtext->gameObject(), "RewardStarIcon", starIcon(), {1, 0.5f}, {56, 0},
         {54, 54});

    // The completion seal overlaps the box's right end, tilted like a stamp.
    auto* seal =
        icon(s, q, "questcompletetext", questCompleteSeal(), {1, 0.5f}, {54, 6}, {170, 170});
    eng::GameObject& sealObj = seal->gameObject();
    sealObj.transform().setLocalRotation(-12);
    auto* clear = hudLabel(s, &sealObj, "QuestClearLabel", "CLEAR!", {0.5f, 0.5f}, {0, 0},
                           {160, 60}, TextSize::Body);
    clear->outlineColor = Color::hex(0x6B0F1E);
    tween(sealObj, {{0.0f, {2.2f, 2.2f}, 0.0f},
                    {0.22f, {0.92f, 0.92f}, 1.0f, {}, eng::Ease::OutQuad},
                    {0.34f, {1, 1}, 1.0f, {}, eng::Ease::OutQuad}});
    hud.questcompletetext = &sealObj;

    // The new-quest mark sits on the box's top-left corner.
    auto* badge = UiKit::element(s, q, "questnewtext", {0, 0}, {-26, -22}, {140, 58});
    eng::GameObject& badgeObj = badge->gameObject();
    auto* pill = badgeObj.addComponent<eng::Image>();
    pill->color = eng::palette::Danger;
    pill->gradientBottom = eng::palette::DangerShade;
    pill->cornerRadius = 29;
    pill->borderWidth = 4;
    pill->borderColor = Color{1, 1, 1, 0.9f};
    pill->shadowSize = 10;
    pill->shadowOffset = {0, 4};
    pill->raycastTarget = false;
    badgeObj.transform().setLocalRotation(10);
    auto* nl = hudLabel(s, &badgeObj, "QuestNewLabel", "NEW!", {0.5f, 0.5f}, {0, -1}, {140, 58},
                        TextSize::Body);
    nl->outlineColor = Color::hex(0x5E1420);
    hud.questnewtext = &badgeObj;
}

void buildCombo(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    // Its text is read back as a number: it starts as one.
    hud.combotext =
        hudLabel(s, root, "combotext", "0", {1, 0.5f}, {-70, -90}, {340, 140}, TextSize::Huge + 16);
    hud.combotext->color = kGoldText;
    hud.combotext->outlineColor = kGoldOutline;
    hud.combotext->outlineWidth = 9;
    eng::GameObject& combo = hud.combotext->gameObject();
    auto* caption = hudLabel(s, &combo, "ComboCaption", "コンボ", {0.5f, 1}, {0, 36}, {300, 56},
                             TextSize::Large);
    caption->outlineColor = kGoldOutline;
    // Every new number pops in.
    tween(combo, {{0.0f, {1.7f, 1.7f}, 0.6f},
                  {0.16f, {0.94f, 0.94f}, 1.0f, {}, eng::Ease::OutQuad},
                  {0.26f, {1, 1}, 1.0f, {}, eng::Ease::OutQuad}});
    combo.setActive(false);
}

void buildBanner(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    // Right of the party's third of the view (the leader runs a third in from the left), its
    // right edge in line with the start prompt's steps: the first map opens with a double jump,
    // which must not go up behind the banner.
    auto* rt = UiKit::element(s, root, "MapNameText", {0.88f, 0.33f}, {68, 0}, {980, 150});
    eng::GameObject& banner = rt->gameObject();
    auto* ribbon = banner.addComponent<eng::Image>();
    ribbon->color = kBannerTop;
    ribbon->gradientBottom = kBannerBottom;
    ribbon->cornerRadius = 75;
    ribbon->borderWidth = 7;
    ribbon->borderColor = Color{1, 1, 1, 0.95f};
    ribbon->shadowSize = 30;
    ribbon->shadowOffset = {0, 14};
    ribbon->raycastTarget = false;
    auto* label = banner.addComponent<eng::Label>("");
    label->fontSize = TextSize::Title + 8;
    label->bold = true;
    label->outlineWidth = 8;
    label->outlineColor = Color::hex(0x231257);
    label->shrinkToFit = true;
    hud.MapNameText = label;
    // Pops in, holds while the run gets going, then drifts up and fades; its end hides the
    // banner (MapNameTextController, wired by the scene).
    tween(banner, {{0.0f, {0.3f, 0.3f}, 0.0f},
                   {0.28f, {1.06f, 1.06f}, 1.0f, {}, eng::Ease::OutBack},
                   {0.4f, {1, 1}, 1.0f},
                   {2.3f, {1, 1}, 1.0f},
                   {2.75f, {1, 1}, 0.0f, {0, -40}, eng::Ease::InQuad}});
    banner.setActive(false);
}

void buildMagic(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    hud.magicalgauge = UiKit::bar(s, root, "magicalgauge", {0.5f, 1}, {40, -56}, {620, 62},
                                  kMagicFill, kMagicFillShade);
    hud.magicalgauge->setMaxValue(100);
    eng::GameObject* gauge = &hud.magicalgauge->gameObject();
    hudLabel(s, gauge, "MagicalCaption", "マジカル", {0.5f, 0.5f}, {0, -1}, {400, 56},
             TextSize::Small + 2);
    icon(s, gauge, "MagicalIcon", magicIcon(), {0, 0.5f}, {-70, -4}, {112, 112});

    auto* rt = UiKit::element(s, root, "setMagicalPower", {0.5f, 1}, {0, -26}, {250, 250});
    eng::GameObject& buttonObj = rt->gameObject();
    buttonObj.addComponent<eng::Image>(magicalButtonBody());
    icon(s, &buttonObj, "MagicalButtonIcon", magicIcon(), {0.5f, 0.5f}, {0, -20}, {120, 120});
    auto* caption = hudLabel(s, &buttonObj, "MagicalButtonCaption", "マジカル!", {0.5f, 1}, {0, -8},
                             {260, 64}, TextSize::Large);
    caption->outlineColor = Color::hex(0x3A0F6B);
    controlHints(s, &buttonObj, "MagicalButton", "B", kPadY, {1, 0}, {10, -10});
    hud.magicalbutton = buttonObj.addComponent<eng::Button>();
    hud.magicalbutton->fireOnPress = true;
    hud.magicalbutton->navigable = false;
    // A slow throb says "press me" without hiding the run.
    auto* pulse = tween(buttonObj, {{0.0f, {1, 1}, 1.0f},
                                    {0.45f, {1.09f, 1.09f}, 1.0f, {}, eng::Ease::InOutQuad},
                                    {0.9f, {1, 1}, 1.0f, {}, eng::Ease::InOutQuad}});
    pulse->loop = true;
    buttonObj.setActive(false);
}

void buildFlash(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    auto* rt = UiKit::element(s, root, "MagicalPowerFlash", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    rt->stretch(-kBleed, -kBleed, -kBleed, -kBleed);
    eng::GameObject& flash = rt->gameObject();
    auto* group = flash.addComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    auto* img = flash.addComponent<eng::Image>();
    img->color = Color::hex(0xFFF3D6);
    img->raycastTarget = false;
    // Bright and short: the party stays in view.
    tween(flash, {{0.0f, {1, 1}, 0.55f}, {0.4f, {1, 1}, 0.0f, {}, eng::Ease::OutQuad}});
    hud.MagicalPowerFlash = &flash;
}

/// One step of the start: a card with its play button's icon, naming the step and, on desktops,
/// its keys, or while a pad is in use the pad's buttons for it; a tick shows once it is done.
/// `pointsDown` adds a tail towards the button below it.
eng::GameObject* promptStep(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                            const std::string& words, const std::string& keys,
                            std::initializer_list<PadGlyph> padButtons, eng::SpriteRef iconArt,
                            Vec2 anchor, Vec2 pos, bool pointsDown, eng::GameObject*& tick) {
    const bool phone = eng::Device::isPhone();
    constexpr float kWidth = 400;
    // A phone shows no keys, but a pad may be paired with it: the card grows a line for the pad.
    constexpr float kTallHeight = 150.0f;
    const float height = phone ? 96.0f : kTallHeight;
    auto* bubble = UiKit::panel(s, parent, name, anchor, pos, {kWidth, height}, 30);
    bubble->raycastTarget = false;
    eng::GameObject* b = &bubble->gameObject();
    // The same icon as on the button: a touch player finds the button by it.
    icon(s, b, name + "Icon", std::move(iconArt), {0, 0.5f}, {16, 0}, {84, 84})->color =
        eng::palette::InkSoft;
    constexpr float kTextLeft = 104, kTextWidth = kWidth - kTextLeft - 16;
    const float wordsTop = phone ? 15.0f : 14.0f;
    auto* l = UiKit::label(s, b, name + "Text", words, {0, 0}, {kTextLeft, wordsTop},
                           {kTextWidth, 66}, TextSize::Large, true);
    l->shrinkToFit = true;
    l->bold = true;
    auto* hints = b->addComponent<eng::DeviceGlyphs>();
    if (!phone) {
        auto* k = UiKit::label(s, b, name + "Keys", keys, {0, 0}, {kTextLeft, 84}, {kTextWidth, 50},
                               TextSize::Body, true);
        k->color = eng::palette::InkSoft;
        k->shrinkToFit = true;
        hints->keyLook = &k->gameObject();
    }
    // The pad's buttons in a row where the keys are, a slash between two that do the same.
    auto* row = UiKit::element(s, b, name + "Pad", {0, 0}, {kTextLeft, 80}, {kTextWidth, 56});
    constexpr float kGlyph = 52, kSlash = 34;
    // Centred under the words, as the keys' line is.
    const float rowWidth = float(padButtons.size()) * (kGlyph + kSlash) - kSlash;
    float x = (kTextWidth - rowWidth) * 0.5f;
    for (const PadGlyph& g : padButtons) {
        if (&g != padButtons.begin()) {
            auto* slash = UiKit::label(s, &row->gameObject(), name + "PadOr", "/", {0, 0}, {x, 0},
                                       {kSlash, kGlyph}, TextSize::Body, true);
            slash->color = eng::palette::InkSoft;
            x += kSlash;
        }
        padGlyph(s, &row->gameObject(), name + "Pad" + g.text, g, {0, 0}, {x, 2}, kGlyph)
            ->setActive(true);
        x += kGlyph;
    }
    row->gameObject().setActive(false);
    hints->padLook = &row->gameObject();
    if (phone) {
        hints->keyHeight = height;
        hints->padHeight = kTallHeight;
    }
    if (pointsDown) {
        auto* arrow = UiKit::element(s, b, name + "Arrow", {0.5f, 1}, {0, 34}, {60, 40});
        arrow->gameObject().addComponent<eng::Image>(promptArrow())->raycastTarget = false;
    }
    auto* done = icon(s, b, name + "Done", questCompleteSeal(), {1, 0}, {40, -40}, {88, 88});
    tick = &done->gameObject();
    tick->setActive(false);
    auto* bob = tween(*b, {{0.0f, {1, 1}, 1},
                           {0.5f, {1, 1}, 1, {0, -10}, eng::Ease::InOutQuad},
                           {1.0f, {1, 1}, 1, {}, eng::Ease::InOutQuad}});
    bob->loop = true;
    bob->unscaledTime = true;
    return b;
}

void buildStartPrompt(eng::Scene& s, eng::GameObject* root, RunHud& hud) {
    auto* rt = UiKit::element(s, root, "StartPrompt", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    rt->stretch();
    eng::GameObject* p = &rt->gameObject();
    // In the HUD's band under the quest box, above the map's name banner; the party never
    // reaches it.
    auto* title = hudLabel(s, p, "StartPromptTitle", "２だんジャンプ ＋ アタックでスタート！",
                           {0.5f, 0}, {0, 190}, {1200, 86}, TextSize::Title);
    title->shrinkToFit = true;
    title->outlineColor = kGoldOutline;
    title->outlineWidth = 6;
    // The two steps side by side, in reading order, on the right just above the attack button
    // (270 high, 40 from the bottom). The left third of the view is the party's: a party of
    // four runs from the left edge to the leader a third of the way in, and jumps up to the
    // HUD's band, so nothing of the prompt may sit over the jump button.
    constexpr float kStepsUp = -380, kStepGap = 36, kStepWidth = 400;
    hud.startPromptAttack =
        promptStep(s, p, "StartPromptAttack", "アタック", "X / M", {kPadX, kPadB}, attackIcon(),
                   {1, 1}, {-44, kStepsUp}, true, hud.startPromptAttackDone);
    hud.startPromptJump =
        promptStep(s, p, "StartPromptJump", "ジャンプを2回", "Space / N / ↑", {kPadA}, jumpIcon(),
                   {1, 1}, {-44 - kStepWidth - kStepGap, kStepsUp}, false, hud.startPromptJumpDone);
    hud.startPrompt = p;
}

} // namespace

RunHud buildRunHud(eng::Scene& scene) {
    RunHud hud;
    eng::Canvas* canvas = UiKit::canvas(scene, "HudCanvas", kHudCanvasOrder);
    eng::GameObject* root = &canvas->gameObject();
    hud.canvas = root;
    // Drawn first: the flash lies under every other piece of the display.
    buildFlash(scene, root, hud);
    buildMileage(scene, root, hud);
    buildQuestBox(scene, root, hud);
    buildCombo(scene, root, hud);
    buildBanner(scene, root, hud);
    hud.jumpButton = playButton(scene, root, "pushJumpButton", jumpButtonBody(), jumpIcon(), {0, 1},
                                {44, -40}, "N", kPadA);
    hud.attackButton = playButton(scene, root, "pushAttackButton", attackButtonBody(), attackIcon(),
                                  {1, 1}, {-44, -40}, "M", kPadX);
    buildMagic(scene, root, hud);
    buildStartPrompt(scene, root, hud);

    eng::Canvas* top = UiKit::canvas(scene, "PauseButtonCanvas", kPauseButtonCanvasOrder);
    auto* rt = UiKit::element(scene, &top->gameObject(), "onPauseButtonPressed", {1, 0}, {-30, 26},
                              {136, 136});
    rt->gameObject().addComponent<eng::Image>(pauseIcon());
    hud.pauseButton = rt->gameObject().addComponent<eng::Button>();
    hud.pauseButton->navigable = false; // Start pauses; the pause controller opens it when paused
    controlHints(scene, &rt->gameObject(), "onPauseButtonPressed", "", kPadStart, {0.5f, 1},
                 {0, 36});
    return hud;
}

PausePanel buildPausePanel(eng::Scene& scene) {
    PausePanel p;
    eng::Canvas* canvas = UiKit::canvas(scene, "PauseCanvas", kPauseCanvasOrder);
    auto* dim = UiKit::element(scene, &canvas->gameObject(), "PausePanel", {0.5f, 0.5f}, {0, 0},
                               {1920, 1080});
    dim->stretch(-kBleed, -kBleed, -kBleed, -kBleed);
    eng::GameObject* root = &dim->gameObject();
    auto* shade = root->addComponent<eng::Image>();
    shade->color = Color::hex(0x14102A, 0.62f); // catches every press outside the board
    p.background = root;

    // The panel opens while game time stands still: its pop runs on real time.
    auto* board = UiKit::panel(scene, root, "PauseBoard", {0.5f, 0.5f}, {0, 10}, {1120, 700}, 52);
    eng::GameObject* b = &board->gameObject();
    auto* pop = tween(*b, {{0.0f, {0.88f, 0.88f}, 0.0f},
                           {0.16f, {1.02f, 1.02f}, 1.0f, {}, eng::Ease::OutBack},
                           {0.22f, {1, 1}, 1.0f}});
    pop->unscaledTime = true;

    auto* ribbon = UiKit::element(scene, b, "PauseTitle", {0.5f, 0}, {0, -46}, {520, 116});
    auto* rimg = ribbon->gameObject().addComponent<eng::Image>();
    rimg->color = kBannerTop;
    rimg->gradientBottom = kBannerBottom;
    rimg->cornerRadius = 58;
    rimg->borderWidth = 6;
    rimg->borderColor = Color{1, 1, 1, 0.95f};
    rimg->shadowSize = 18;
    rimg->raycastTarget = false;
    auto* title = hudLabel(scene, &ribbon->gameObject(), "PauseTitleLabel", "ポーズ", {0.5f, 0.5f},
                           {0, -2}, {500, 100}, TextSize::Title);
    title->outlineColor = Color::hex(0x231257);
    title->outlineWidth = 7;

    struct Switch {
        const char* name;
        const char* caption;
        eng::SpriteRef look;
        eng::Image** image;
        eng::Button** button;
    } switches[] = {
        {"onAudioButtonPressed", "BGM", musicOnIcon(), &p.AudioImage, &p.audioButton},
        {"onSeButtonPressed", "効果音", soundOnIcon(), &p.SeImage, &p.seButton},
        {"onVibrationButtonPressed", "振動", vibrationOnIcon(), &p.VibrationImage,
         &p.vibrationButton},
        {"onLanguageButtonPressed", "", languageSwitchIcon(), nullptr, &p.languageButton},
    };
    constexpr int kSwitches = 4;
    for (int i = 0; i < kSwitches; ++i) {
        Switch& sw = switches[i];
        auto* rt = UiKit::element(scene, b, sw.name, {0.5f, 0},
                                  {(float(i) - (kSwitches - 1) * 0.5f) * 250.0f, 128}, {200, 200});
        auto* img = rt->gameObject().addComponent<eng::Image>(sw.look);
        if (sw.image) *sw.image = img;
        *sw.button = rt->gameObject().addComponent<eng::Button>();
        auto* caption =
            UiKit::label(scene, &rt->gameObject(), std::string(sw.name) + "Caption", sw.caption,
                         {0.5f, 1}, {0, 62}, {240, 56}, TextSize::Body, true);
        caption->shrinkToFit = true;
        if (!sw.image) p.languageCaption = caption;
    }

    p.retryButton = UiKit::button(scene, b, "onRetryButtonPressed", "リトライ", {0.5f, 1},
                                  {-230, -58}, {420, 140}, eng::ButtonStyle::Primary);
    icon(scene, &p.retryButton->gameObject(), "RetryIcon", retryIcon(), {0, 0.5f}, {18, 0},
         {80, 80});
    p.homeButton = UiKit::button(scene, b, "onReturnToHomeButtonPressed", "ホーム", {0.5f, 1},
                                 {230, -58}, {420, 140}, eng::ButtonStyle::Secondary);
    icon(scene, &p.homeButton->gameObject(), "HomeIcon", homeIcon(), {0, 0.5f}, {18, 0}, {80, 80});
    // The pause button, now showing the play look, resumes: say so at the board's corner that
    // points to it.
    auto* hint = UiKit::label(scene, b, "PauseResumeHint", "▶ でさいかい", {1, 0}, {-40, 26},
                              {300, 56}, TextSize::Body, true);
    hint->align = TextAlign::Right;
    hint->color = eng::palette::InkSoft;
    return p;
}

} // namespace content::hud
