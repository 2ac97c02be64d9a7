// A small scene in the game's look, used by the render tests (screenshots) and the frame
// benchmark: a world with layered art, enemies, pickups and a named character, and a HUD or a
// menu on top. Header-only so that the benchmark programs can use it as well.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiKit.h"

#include <cmath>
#include <string>
#include <vector>

namespace demo {

using eng::Color;
using eng::Vec2;

// Walks n equal angles from the +x axis and does not repeat the first point at the end. With n = 4
// and r = 1 around the origin it gives (1,0), (0,1), (-1,0), (0,-1). squash scales the vertical
// radius alone, and n of zero or less yields an empty outline.
inline std::vector<Vec2> circle(Vec2 c, float r, int n = 32, float squash = 1) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * eng::kPi * float(i) / float(n);
        p.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r * squash});
    }
    return p;
}

// Alternates the outer and inner radius at steps of pi / tips, starting at pi / 2 so that the
// first tip points up the y axis. Five tips give ten points 36 degrees apart, with the tips at
// even indices.
inline std::vector<Vec2> star(Vec2 c, float outer, float inner, int tips = 5) {
    std::vector<Vec2> p;
    for (int i = 0; i < tips * 2; ++i) {
        float a = eng::kPi * 0.5f + eng::kPi * float(i) / float(tips);
        float r = i % 2 ? inner : outer;
        p.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return p;
}

// The points are taken by value and moved on, so a temporary list is not copied. The default
// outline is transparent with zero width, which leaves a fill-only shape.
inline eng::VectorShape shape(std::vector<Vec2> pts, Color fill, Color outline = {0, 0, 0, 0},
                              float width = 0) {
    eng::VectorShape s;
    s.points = std::move(pts);
    s.fill = fill;
    s.outline = outline;
    s.outlineWidth = width;
    return s;
}

const Color kOutline = Color::hex(0x2A1E3A);

// The pale second star is smaller and shifted up and to the left as a highlight, so it has to be
// added after the first.
inline eng::SpriteRef starSprite() {
    eng::VectorArt a;
    a.name = "PointStar";
    a.add(shape(star({0, 0}, 0.5f, 0.22f), Color::hex(0xFFD93B), kOutline, 0.07f));
    a.add(shape(star({-0.04f, 0.05f}, 0.28f, 0.12f), Color::hex(0xFFF3A6)));
    return eng::Sprite::create(a);
}

inline eng::SpriteRef slimeSprite(Color body, Color shade) {
    eng::VectorArt a;
    a.name = "Slime";
    std::vector<Vec2> blob;
    // Both ends are included, so 25 points run from (0.75, 0) over the top at (0, 0.8) to (-0.75,
    // 0).
    for (int i = 0; i <= 24; ++i) {
        float t = eng::kPi * float(i) / 24.0f;
        blob.push_back({std::cos(t) * 0.75f, std::sin(t) * 0.8f + 0.0f});
    }
    // The arc ended on the left, so the left base corner comes first; swapping the two would make
    // the outline cross itself.
    blob.push_back({-0.7f, -0.12f});
    blob.push_back({0.7f, -0.12f});
    auto s = shape(blob, body, kOutline, 0.08f);
    s.gradient = eng::VectorGradient{{0, 0.8f}, {0, -0.1f}, body, shade};
    a.add(s);
    a.add(shape(circle({-0.25f, 0.35f}, 0.12f, 16), Color::hex(0xFFFFFF), kOutline, 0.04f));
    a.add(shape(circle({0.2f, 0.35f}, 0.12f, 16), Color::hex(0xFFFFFF), kOutline, 0.04f));
    // Both pupils sit 0.03 right of and 0.02 below the centres of the whites, so the unflipped
    // slime looks to the right.
    a.add(shape(circle({-0.22f, 0.33f}, 0.05f, 12), kOutline));
    a.add(shape(circle({0.23f, 0.33f}, 0.05f, 12), kOutline));
    return eng::Sprite::create(a);
}

// The feet are at y = 0 and the tip of the hat at 2.15, so the object's position is the point it
// stands on. The head starts at 0.6 and overlaps the body, which ends at 0.7.
inline eng::SpriteRef heroSprite() {
    eng::VectorArt a;
    a.name = "Hero";
    a.add(shape({{-0.35f, 0}, {0.35f, 0}, {0.3f, 0.7f}, {-0.3f, 0.7f}}, Color::hex(0x3D7BF2),
                kOutline, 0.07f));
    a.add(shape(circle({0, 1.1f}, 0.5f, 32), Color::hex(0xFFE0C2), kOutline, 0.07f));
    // A pointed hat: the silhouette feature.
    a.add(shape({{-0.58f, 1.3f}, {0.58f, 1.3f}, {0.18f, 1.55f}, {0.35f, 2.15f}, {-0.1f, 1.6f}},
                Color::hex(0xE8413C), kOutline, 0.07f));
    a.add(shape(circle({-0.17f, 1.08f}, 0.07f, 12), kOutline));
    a.add(shape(circle({0.17f, 1.08f}, 0.07f, 12), kOutline));
    return eng::Sprite::create(a);
}

inline eng::SpriteRef pauseIcon() {
    eng::VectorArt a;
    a.name = "PauseIcon";
    a.add(shape(circle({0, 0}, 1, 40), Color::hex(0xFFFFFF), kOutline, 0.12f));
    a.add(shape({{-0.42f, -0.45f}, {-0.12f, -0.45f}, {-0.12f, 0.45f}, {-0.42f, 0.45f}}, kOutline));
    a.add(shape({{0.12f, -0.45f}, {0.42f, -0.45f}, {0.42f, 0.45f}, {0.12f, 0.45f}}, kOutline));
    return eng::Sprite::create(a);
}

// buildWorld passes these layer names to sprite() but does not define them itself, so that is left
// to its caller; a name changed here must change there too.
inline void defineLayers() {
    eng::SortingLayers::define({"Background", "Floor", "Default", "Enemy", "Player", "Effect"});
}

// The returned renderer belongs to the new object; callers use the pointer for further settings
// such as flipX and must not delete it.
inline eng::SpriteRenderer* sprite(eng::Scene& s, const std::string& name, eng::SpriteRef art,
                                   Vec2 pos, const char* layer, int order = 0, float scale = 1) {
    eng::GameObject* o = s.createObject(name);
    o->transform().setLocalPosition({pos.x, pos.y, 0});
    o->transform().setLocalScale({scale, scale, 1});
    auto* r = o->addComponent<eng::SpriteRenderer>(std::move(art));
    r->setSortingLayerName(layer);
    r->setSortingOrder(order);
    return r;
}

/// The world of a run: sky, hills, floors, stars, slimes and a named hero.
inline void buildWorld(eng::Scene& s, int extraStars = 0) {
    eng::GameObject* camObj = s.createObject("Main Camera");
    // x = 4 matches the offset given to the sky and the hills, which keeps the backdrop centred on
    // the camera.
    camObj->transform().setLocalPosition({4, 2.4f, -10});
    auto* cam = camObj->addComponent<eng::Camera>();
    cam->orthographicSize = 5.4f;
    cam->backgroundColor = Color::hex(0x9FE0FF);

    eng::VectorArt sky;
    sky.name = "Sky";
    auto sk = shape({{-30, -10}, {30, -10}, {30, 14}, {-30, 14}}, Color::hex(0x9FE0FF));
    sk.gradient = eng::VectorGradient{{0, 8}, {0, -2}, Color::hex(0x6EC6FF), Color::hex(0xE4F7FF)};
    sky.add(sk);
    sprite(s, "Sky", eng::Sprite::create(sky), {4, 0}, "Background", 0);

    // The second pass makes the nearer range: sunk by 1.4, with shorter waves (factor 0.8 instead
    // of 0.55), a visible outline and a higher sorting order.
    for (int layer = 0; layer < 2; ++layer) {
        eng::VectorArt hills;
        hills.name = "Hills" + std::to_string(layer);
        // The polygon starts and ends at y = -6 so that the crest of 49 points closes into a solid
        // body. The crest stays above that base, within -0.1 to 2.5 in the first pass and -1.5 to
        // 1.1 in the second.
        std::vector<Vec2> pts{{-20, -6}};
        for (int i = 0; i <= 48; ++i) {
            float x = -20 + 40.0f * float(i) / 48.0f;
            pts.push_back(
                {x, 1.2f + std::sin(x * (0.55f + 0.25f * float(layer)) + float(layer)) * 1.3f -
                        float(layer) * 1.4f});
        }
        pts.push_back({20, -6});
        Color c = layer == 0 ? Color::hex(0xA8E6A0) : Color::hex(0x6FCF68);
        hills.add(shape(pts, c, layer == 0 ? Color{0, 0, 0, 0} : Color::hex(0x3C8F45), 0.08f));
        sprite(s, hills.name, eng::Sprite::create(hills), {4, 0}, "Background", 1 + layer);
    }

    // One tile is 8 wide with its top edge at y = 0.2. Floor0 at x = -1.5 therefore covers -5.5 to
    // 2.5 and Floor1 at 9.5 covers 5.5 to 13.5, which leaves a gap of 3 with the second floor one
    // unit higher.
    eng::VectorArt floor;
    floor.name = "Floor";
    auto top = shape({{-4, -4}, {4, -4}, {4, 0}, {3.8f, 0.2f}, {-3.8f, 0.2f}, {-4, 0}},
                     Color::hex(0xC98A4B), kOutline, 0.1f);
    top.gradient = eng::VectorGradient{{0, 0}, {0, -4}, Color::hex(0xD89A58), Color::hex(0x8A5A30)};
    floor.add(top);
    // The grass repeats the upper corner points of the earth shape so that their edges coincide;
    // change them together.
    floor.add(shape({{-4, -0.25f}, {4, -0.25f}, {4, 0}, {3.8f, 0.2f}, {-3.8f, 0.2f}, {-4, 0}},
                    Color::hex(0x6FD45C), kOutline, 0.1f));
    eng::SpriteRef floorArt = eng::Sprite::create(floor);
    sprite(s, "Floor0", floorArt, {-1.5f, -1.5f}, "Floor");
    sprite(s, "Floor1", floorArt, {9.5f, -0.5f}, "Floor");

    eng::SpriteRef starArt = starSprite();
    // Twelve stars fill a row, 0.9 apart, and the next row is 0.6 higher: i = 13 lands in column 1
    // of the second row, at x = 1.9. The stars share one sprite, so extraStars adds objects but no
    // art.
    for (int i = 0; i < 6 + extraStars; ++i)
        sprite(s, "PointStar", starArt,
               {float(i % 12) * 0.9f + 1.0f,
                1.4f + std::sin(float(i) * 1.3f) * 0.5f + float(i / 12) * 0.6f},
               "Default", i, 0.8f);

    auto* e1 = sprite(s, "Slime", slimeSprite(Color::hex(0x7EE07A), Color::hex(0x2FA84F)),
                      {7.5f, 0.3f}, "Enemy");
    // The art looks right, so the flip turns this slime towards the hero at x = 1.
    e1->flipX = true;
    auto* e2 = sprite(s, "RedSlime", slimeSprite(Color::hex(0xFF8A7A), Color::hex(0xD8404A)),
                      {10.5f, 0.3f}, "Enemy", 0, 1.5f);
    e2->color = Color{1, 1, 1, 0.55f}; // fading after a knock-out

    // The top of Floor0 is at -1.5 + 0.2 = -1.3, which is where the feet go.
    sprite(s, "Hero", heroSprite(), {1.0f, -1.3f}, "Player");
    // The hero must exist by now, since the plate is parented to what find() returns. The plate's
    // offset is local: 2.6 above the feet clears the hat at 2.15.
    eng::GameObject* plate = s.createObject("NamePlate", s.find("Hero"));
    plate->transform().setLocalPosition({0, 2.6f, 0});
    auto* tm = plate->addComponent<eng::TextMesh>("ゆうしゃ");
    tm->characterSize = 0.42f;
    tm->setSortingLayerName("Player");
}

/// The run's HUD: bars, counters, the quest box, the combo, the pause and play buttons.
inline void buildHud(eng::Scene& s) {
    using eng::UiKit;
    eng::Canvas* c = UiKit::canvas(s, "Canvas");
    eng::GameObject* root = &c->gameObject();

    // 180 of 300 leaves 120, the distance shown in the label on the bar. That label is fixed text,
    // so the two must be edited together.
    auto* bar = UiKit::bar(s, root, "remainmileagebar", {0, 0}, {40, 40}, {560, 56});
    bar->setMaxValue(300);
    bar->setValue(180);
    UiKit::label(s, &bar->gameObject(), "goalmileagetext", "のこり 120m", {0.5f, 0.5f}, {0, 0},
                 {540, 56}, eng::TextSize::Body);
    UiKit::label(s, root, "mileagetext", "1234m", {0, 0}, {40, 104}, {400, 80},
                 eng::TextSize::Title)
        ->align = eng::TextAlign::Left;

    auto* starIcon = UiKit::element(s, root, "StarIcon", {0, 0}, {44, 190}, {72, 72});
    starIcon->gameObject().addComponent<eng::Image>(starSprite());
    auto* stars = UiKit::label(s, root, "getpointstartext", "× 42", {0, 0}, {124, 186}, {300, 80},
                               eng::TextSize::Large);
    stars->align = eng::TextAlign::Left;

    auto* quest = UiKit::panel(s, root, "QuestBox", {0.5f, 0}, {80, 30}, {760, 150}, 32);
    auto* qt = UiKit::label(s, &quest->gameObject(), "questtext", "スライムを5たいたおせ！", {0, 0},
                            {36, 18}, {690, 64}, eng::TextSize::Body, true);
    qt->align = eng::TextAlign::Left;
    auto* qp = UiKit::label(s, &quest->gameObject(), "questprogresstext", "3 / 5", {0, 0}, {36, 80},
                            {300, 54}, eng::TextSize::Body, true);
    qp->align = eng::TextAlign::Left;
    qp->color = eng::palette::InkSoft;
    // Anchored to the right edge with the same margin of 36 that the progress text has on the
    // left, so both share the line at y = 80.
    auto* qr = UiKit::label(s, &quest->gameObject(), "questrewardtext", "ほうしゅう ★30", {1, 0},
                            {-36, 80}, {360, 54}, eng::TextSize::Body, true);
    qr->align = eng::TextAlign::Right;
    qr->color = eng::palette::PrimaryShade;

    auto* combo = UiKit::label(s, root, "combotext", "12", {1, 0.5f}, {-80, -120}, {300, 140},
                               eng::TextSize::Huge);
    combo->color = eng::palette::Primary;
    combo->outlineColor = eng::palette::ButtonOutline;
    UiKit::label(s, root, "ComboCaption", "COMBO", {1, 0.5f}, {-80, -30}, {300, 60},
                 eng::TextSize::Body);

    auto* gauge = UiKit::bar(s, root, "magicalgauge", {0, 1}, {40, -250}, {420, 44},
                             Color::hex(0xC79BFF), Color::hex(0x8A4FE0));
    gauge->setMaxValue(100);
    gauge->setValue(64);

    auto* pause = UiKit::button(s, root, "onPauseButtonPressed", "", {1, 0}, {-36, 36}, {120, 120},
                                eng::ButtonStyle::Plain);
    // The icon replaces the picture the button was built with, which relies on UiKit::button
    // putting an Image on the button's own object. White leaves the icon's colours untinted.
    auto* pimg = pause->gameObject().getComponent<eng::Image>();
    pimg->sprite = pauseIcon();
    pimg->color = Color{1, 1, 1, 1};

    UiKit::button(s, root, "pushJumpButton", "ジャンプ", {0, 1}, {40, -40}, {300, 180},
                  eng::ButtonStyle::Secondary);
    UiKit::button(s, root, "pushAttackButton", "アタック", {1, 1}, {-40, -40}, {300, 180},
                  eng::ButtonStyle::Danger);
}

/// A menu over the world: a panel with a title, a list of rows, two fields and buttons.
inline void buildMenu(eng::Scene& s) {
    using eng::UiKit;
    eng::Canvas* c = UiKit::canvas(s, "MenuCanvas", 10);
    eng::GameObject* root = &c->gameObject();
    // Added before the board, so that the 45 % dark veil lies between the world and the menu.
    auto* dim = UiKit::element(s, root, "Dim", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    dim->stretch();
    dim->gameObject().addComponent<eng::Image>()->color = Color::hex(0x14102A, 0.45f);

    auto* p = UiKit::panel(s, root, "Board", {0.5f, 0.5f}, {0, 0}, {1240, 900}, 48);
    eng::GameObject* board = &p->gameObject();
    UiKit::label(s, board, "captionLabel", "ハイスコアランキング", {0.5f, 0}, {0, 40}, {1000, 90},
                 eng::TextSize::Title, true);
    // The content is 8 * 110 = 880 tall in a view of 420, so the list overflows and has something
    // to scroll.
    auto* list = UiKit::scrollView(s, board, "TopList", {0.5f, 0}, {0, 150}, {1120, 420},
                                   {1120, 110 * 8}, false);
    // Rows go under the content, not the view, so that they move with it when it scrolls.
    eng::GameObject* content = &list->content->gameObject();
    const char* names[] = {"たろう", "Hanako", "ゆうき", "Ken",
                           "さくら", "名無し", "Alex",   "みどり"};
    // The count 8 also fixes the size of names and the content height; raising it here alone would
    // read past the end of names. Row 7 starts at 780 and ends at 876, just inside the 880.
    for (int i = 0; i < 8; ++i) {
        auto* row = UiKit::panel(s, content, "Row" + std::to_string(i), {0, 0},
                                 {10, 10 + float(i) * 110}, {1100, 96}, 24);
        row->color = i % 2 ? Color::hex(0xFFFFFF) : Color::hex(0xFFF1D6);
        // Dropping the gradient leaves the flat colour just set, so the alternating rows stay
        // distinct.
        row->gradientBottom.reset();
        row->shadowSize = 8;
        row->shadowOffset = {0, 4};
        row->borderWidth = 0;
        UiKit::label(s, &row->gameObject(), "NoText", std::to_string(i + 1), {0, 0.5f}, {20, 0},
                     {90, 80}, eng::TextSize::Large, true);
        auto* nm = UiKit::label(s, &row->gameObject(), "NameText", names[i], {0, 0.5f}, {130, 0},
                                {500, 80}, eng::TextSize::Body, true);
        nm->align = eng::TextAlign::Left;
        // Falls by 731 per row, from 9800m to 4683m, so the scores agree with the ranks.
        auto* sc =
            UiKit::label(s, &row->gameObject(), "ScoreText", std::to_string(9800 - i * 731) + "m",
                         {1, 0.5f}, {-30, 0}, {360, 80}, eng::TextSize::Large, true);
        sc->align = eng::TextAlign::Right;
    }
    // The fields end 170 above the board's bottom edge, while the buttons below them reach up to
    // 30 + 130 = 160, which leaves a gap of 10.
    UiKit::inputField(s, board, "nameInputField", "なまえをいれてね", {0, 1}, {60, -170},
                      {520, 120});
    auto* pw = UiKit::inputField(s, board, "PassWord", "パスワード", {0, 1}, {600, -170},
                                 {360, 120}, true);
    pw->setText("secret");
    UiKit::button(s, board, "SendScore", "とうろく", {0, 1}, {60, -30}, {420, 130});
    UiKit::button(s, board, "closeButton", "とじる", {1, 1}, {-60, -30}, {420, 130},
                  eng::ButtonStyle::Secondary)
        ->interactable = true;
    // Puts the disabled look next to the enabled close button, in the same picture.
    auto* off = UiKit::button(s, board, "Disabled", "むこう", {1, 1}, {-60, -170}, {200, 120},
                              eng::ButtonStyle::Good);
    off->interactable = false;
}

} // namespace demo
