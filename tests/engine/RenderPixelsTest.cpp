// What ends up on screen: sorting, tint and flip of world pictures, camera framing, UI over the
// world, mask clipping and text, checked on offscreen frames pixel by pixel.
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "support/EngineFixture.h"
#include "support/UiTestScene.h"

#include <cmath>

namespace {

using eng::Color;
using eng::Vec2;

// The side is twice half, centred on the origin: half = 2 gives 4 units, or 80 pixels on the 200 x
// 200 frame, enough to cover the sampled centre at (100, 100).
eng::SpriteRef square(Color c, float half = 0.5f) {
    eng::VectorArt a;
    a.name = "Square";
    eng::VectorShape s;
    s.points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    s.fill = c;
    a.add(s);
    return eng::Sprite::create(a);
}

// Alpha is ignored. The default tolerance of 0.02 allows about 5 steps of an 8-bit channel, which
// absorbs rounding in the blend.
bool near(Color a, Color b, float tol = 0.02f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
           std::fabs(a.b - b.b) <= tol;
}

const Color kRed = Color::hex(0xFF0000), kBlue = Color::hex(0x0000FF),
            kGreen = Color::hex(0x00FF00);
const Color kSky = Color::hex(0x202020);

class RenderPixels : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Layers are listed from back to front: what is in Enemy covers Default, which covers
        // Background. The list is shared by the whole process, so TearDown resets it to keep it
        // from leaking into other tests.
        eng::SortingLayers::define({"Background", "Default", "Enemy"});
    }
    void TearDown() override {
        eng::SortingLayers::reset();
        EngineFixture::TearDown();
    }
    // Needs an open scene, so a test calls openScene before it uses sprite().
    eng::Scene& scene() { return *eng::SceneManager::activeScene(); }

    // A camera at the origin showing 10 units of height: 20 pixels a unit on a 200 x 200 frame.
    eng::Camera* camera(eng::Scene& s, Color bg = kSky) {
        auto* c = s.createObject("Main Camera")->addComponent<eng::Camera>();
        c->orthographicSize = 5;
        c->backgroundColor = bg;
        return c;
    }
    eng::SpriteRenderer* sprite(eng::SpriteRef art, const char* layer, int order, Vec2 at = {},
                                float z = 0) {
        // The name has to be read before art is moved into the renderer two steps further down.
        auto* o = scene().createObject(art->name());
        o->transform().setLocalPosition({at.x, at.y, z});
        auto* r = o->addComponent<eng::SpriteRenderer>(std::move(art));
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
        return r;
    }
    eng::Bitmap frame(int w = 200, int h = 200) { return eng::RenderSystem::capture(w, h, 1); }
};

TEST_F(RenderPixels, SortingLayerThenOrderThenDepth) {
    eng::Scene& s = openScene("S");
    camera(s);
    struct Case {
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        Color expect; // A is red, B is blue; B is created after A
    } cases[] = {
        {"Enemy", 0, 0, "Background", 9, 0, kRed}, // a later layer wins over any order
        {"Default", 5, 0, "Default", 0, 0, kRed},  // then the higher order
        {"Default", 0, 0, "Default", 0, 0, kBlue}, // then the later one
        {"Default", 0, 0, "Default", 0, 3, kRed},  // but a farther one draws first
    };
    for (auto& c : cases) {
        // A is always created first, so in the case where layer, order and depth all tie, blue on
        // top shows that the later sprite wins.
        eng::SpriteRenderer* a = sprite(square(kRed, 2), c.layerA, c.orderA, {}, c.zA);
        eng::SpriteRenderer* b = sprite(square(kBlue, 2), c.layerB, c.orderB, {}, c.zB);
        EXPECT_TRUE(near(frame().at(100, 100), c.expect))
            << c.layerA << "/" << c.orderA << " vs " << c.layerB << "/" << c.orderB;
        // Both squares are removed and a frame is run before the next case; a leftover from this
        // one could cover the next pair and decide its result.
        eng::GameObject::destroy(&a->gameObject());
        eng::GameObject::destroy(&b->gameObject());
        frames(1);
    }
}

TEST_F(RenderPixels, UnknownLayerIsReportedOnceAndDrawnAsDefault) {
    eng::Scene& s = openScene("S");
    camera(s);
    eng::Log::clearCapture();
    sprite(square(kRed, 2), "Default", 1);
    sprite(square(kBlue, 2), "Misspelt", 0);
    // The second use of the same unknown name is what tests that the message is logged once per
    // name and not once per sprite.
    sprite(square(kBlue, 1), "Misspelt", 0);
    EXPECT_EQ(
        eng::Log::count("SortingLayers: no layer named 'Misspelt'; drawing it as \"Default\""), 1);
    EXPECT_TRUE(near(frame().at(100, 100), kRed)) << "order 1 in Default beats order 0 there";
}

TEST_F(RenderPixels, TintFadesAndNegativeScaleOrFlipMirrors) {
    eng::Scene& s = openScene("S");
    camera(s, Color::hex(0x000000));
    // A wedge pointing right: wide at x = -2, a tip at x = +2.
    eng::VectorArt wedge;
    wedge.name = "Wedge";
    eng::VectorShape w;
    w.points = {{-2, -2}, {2, 0}, {-2, 2}};
    w.fill = kGreen;
    wedge.add(w);
    eng::SpriteRenderer* r = sprite(eng::Sprite::create(wedge), "Default", 0);
    // At 20 pixels a unit, the samples lie 1.75 units to either side and 1.25 units off the axis.
    // The wedge reaches 1.875 units from its axis at x = -1.75 but only 0.125 at x = +1.75, so
    // just the wide end covers its sample. Mirroring swaps the two results.
    auto left = [&] { return frame().at(100 - 35, 100 + 25); }; // near the wide end, off axis
    auto right = [&] { return frame().at(100 + 35, 100 + 25); };
    EXPECT_TRUE(near(left(), kGreen));
    EXPECT_TRUE(near(right(), Color::hex(0x000000)));
    r->flipX = true;
    EXPECT_TRUE(near(right(), kGreen));
    // The flip is undone before the scale is negated, because two mirrorings would cancel out.
    r->flipX = false;
    r->transform().setLocalScale({-1, 1, 1});
    EXPECT_TRUE(near(right(), kGreen));
    EXPECT_TRUE(near(left(), Color::hex(0x000000)));
    r->color = Color{1, 1, 1, 0.5f};
    // Half-opaque green over the black background blends to 0.5, so the green channel shows the
    // alpha directly.
    EXPECT_NEAR(right().g, 0.5f, 0.02f);
    r->color = Color{1, 1, 1, -0.3f}; // faded past zero: gone, not wrapped around
    EXPECT_TRUE(near(right(), Color::hex(0x000000)));
}

TEST_F(RenderPixels, WiderOutputsSeeFurtherAtTheSameHeight) {
    eng::Scene& s = openScene("S");
    eng::Camera* cam = camera(s);
    cam->transform().setLocalPosition({10, 2, -10});
    eng::Bounds narrow = cam->viewBounds({1920, 1080});
    eng::Bounds wide = cam->viewBounds({2560, 1080});
    EXPECT_FLOAT_EQ(narrow.size().y, 10);
    EXPECT_FLOAT_EQ(wide.size().y, 10);
    // The height stays at 10 units, so the width follows the aspect ratio: about 17.8 units at
    // 1920 x 1080 and 23.7 at 2560 x 1080.
    EXPECT_NEAR(wide.size().x / narrow.size().x, 2560.0f / 1920.0f, 1e-4f);
    EXPECT_NEAR(narrow.center().x, 10, 1e-4f);
    // On a wide output the world shows beside the letterboxed canvas: its middle stays put.
    Vec2 c = cam->worldToCanvas({10, 2, 0}, {2560, 1080});
    EXPECT_NEAR(c.x, 960, 1e-3f);
    EXPECT_NEAR(c.y, 540, 1e-3f);
    // Canvas y grows downwards while world y grows upwards, so canvas point (1920, 0), the top
    // right corner, maps to the maximum of the view on both axes.
    Vec2 back = cam->canvasToWorld({1920, 0}, {1920, 1080});
    EXPECT_NEAR(back.x, narrow.max.x, 1e-3f);
    EXPECT_NEAR(back.y, narrow.max.y, 1e-3f);
}

TEST_F(RenderPixels, UiDrawsOverEveryWorldAndScenesWithoutCameraDrawOnlyUi) {
    eng::Scene& s = openScene("S");
    camera(s, kBlue);
    sprite(square(kGreen, 3), "Enemy", 100);
    auto* c = eng::UiKit::canvas(s, "Canvas");
    auto* panel =
        eng::UiKit::element(s, &c->gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel->gameObject().addComponent<eng::Image>()->color = kRed;
    // At 1920 x 1080 one canvas unit is one pixel and one world unit is 108. The panel covers x
    // 860 to 1060 and y 440 to 640, while the green square reaches 324 pixels from the centre. The
    // sample 150 below the centre is therefore outside the panel but still on the square.
    eng::Bitmap f = frame(1920, 1080);
    EXPECT_TRUE(near(f.at(960, 540), kRed));
    EXPECT_TRUE(near(f.at(960, 540 + 150), kGreen)) << "the world around the panel";
    EXPECT_TRUE(near(f.at(10, 10), kBlue)) << "the camera's background";

    eng::Scene& ui = openScene("UiOnly", [](eng::Scene& sc) {
        auto* cv = eng::UiKit::canvas(sc, "Canvas");
        auto* p = eng::UiKit::element(sc, &cv->gameObject(), "P", {0, 0}, {0, 0}, {100, 100});
        p->gameObject().addComponent<eng::Image>()->color = kGreen;
    });
    (void)ui;
    eng::Bitmap g = frame(1920, 1080);
    EXPECT_TRUE(near(g.at(50, 50), kGreen));
    EXPECT_TRUE(near(g.at(960, 540), Color::hex(0x000000))) << "no camera: nothing behind the UI";
}

TEST_F(RenderPixels, MaskClipsItsChildrenUntilSwitchedOff) {
    eng::Scene& s = openScene("S");
    auto* c = eng::UiKit::canvas(s, "Canvas");
    auto* area = eng::UiKit::element(s, &c->gameObject(), "Area", {0, 0}, {100, 100}, {400, 200});
    auto* mask = area->gameObject().addComponent<eng::Mask>();
    // The position is relative to Area, so the row spans x 50 to 1050 and y 150 to 250, while the
    // mask shows only x 100 to 500. The samples at x = 80 and x = 700 are thus on the row but
    // outside the mask, and turn red only once it is disabled.
    auto* row = eng::UiKit::element(s, &area->gameObject(), "Row", {0, 0}, {-50, 50}, {1000, 100});
    row->gameObject().addComponent<eng::Image>()->color = kRed;
    eng::Bitmap f = frame(1920, 1080);
    EXPECT_TRUE(near(f.at(300, 200), kRed));
    EXPECT_TRUE(near(f.at(80, 200), Color::hex(0x000000))) << "left of the mask";
    EXPECT_TRUE(near(f.at(700, 200), Color::hex(0x000000))) << "right of the mask";
    mask->setEnabled(false);
    eng::Bitmap g = frame(1920, 1080);
    EXPECT_TRUE(near(g.at(80, 200), kRed));
    EXPECT_TRUE(near(g.at(700, 200), kRed));
}

// Counts pixels in a half-open rectangle: x1 and y1 are excluded. Only the red channel is looked
// at, so white text counts while blue and black do not.
int litPixels(const eng::Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += b.at(x, y).r > 0.5f;
    return n;
}

TEST_F(RenderPixels, JapaneseTextRendersInsideItsLabel) {
    ASSERT_TRUE(eng::Text::fontsAvailable()) << "the CJK font must be installed";
    eng::Scene& s = openScene("S");
    auto* c = eng::UiKit::canvas(s, "Canvas");
    auto* l = eng::UiKit::label(s, &c->gameObject(), "questtext", "あ", {0, 0}, {100, 100},
                                {400, 200}, eng::TextSize::Huge);
    l->outlineWidth = 0;
    eng::Bitmap a = frame(1920, 1080);
    int inside = litPixels(a, 100, 100, 500, 300);
    EXPECT_GT(inside, 1000);
    // The two rectangles are the strip above the label and everything to the right of it; no lit
    // pixel may appear in either.
    EXPECT_EQ(litPixels(a, 0, 0, 1920, 100) + litPixels(a, 500, 0, 1920, 1080), 0);
    // Different characters give different pictures: these are glyphs, not missing-glyph boxes.
    l->text = "い";
    eng::Bitmap b = frame(1920, 1080);
    int differing = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 500; ++x)
            differing += std::fabs(a.at(x, y).r - b.at(x, y).r) > 0.5f;
    // Only differences above half brightness are counted, so slight changes in edge smoothing
    // cannot pass for a different glyph.
    EXPECT_GT(differing, 300);
}

TEST_F(RenderPixels, WorldTextDrawsInItsSortingLayer) {
    ASSERT_TRUE(eng::Text::fontsAvailable());
    eng::Scene& s = openScene("S");
    camera(s, Color::hex(0x000000));
    auto* plate = s.createObject("NamePlate")->addComponent<eng::TextMesh>("ゆうしゃ");
    plate->characterSize = 2;
    plate->outline = 0;
    plate->setSortingLayerName("Background");
    eng::Bitmap a = frame();
    // The rectangle is 6 x 3 units around the origin, and the same area is used for all the counts
    // below.
    EXPECT_GT(litPixels(a, 40, 70, 160, 130), 300);
    // Under a mirrored parent the plate still reads the same way round.
    plate->transform().setLocalScale({-1, 1, 1});
    eng::Bitmap m = frame();
    int same = 0, lit = 0;
    for (int y = 70; y < 130; ++y)
        for (int x = 40; x < 160; ++x) {
            bool on = a.at(x, y).r > 0.5f;
            lit += on;
            same += on && m.at(x, y).r > 0.5f;
        }
    // The scale was set on the plate's own transform. Nine tenths of the pixels lit before must
    // still be lit, which leaves room for small shifts at glyph edges but not for mirrored
    // characters.
    EXPECT_GT(same, lit * 9 / 10);
    // The square spans 8 units, pixels 20 to 180, and so hides the whole text area. Blue has no
    // red component, so the count must fall to 0.
    sprite(square(kBlue, 4), "Default", 0); // covers the text from a later layer
    EXPECT_EQ(litPixels(frame(), 40, 70, 160, 130), 0);
}

TEST_F(RenderPixels, TranslucentMeshesHaveNoSeams) {
    // A fan of many thin triangles in one translucent colour: every pixel inside is covered
    // exactly once, so all of them blend to the same value.
    eng::Scene& s = openScene("S");
    camera(s, Color::hex(0x000000));
    eng::VectorArt disc;
    disc.name = "Disc";
    eng::VectorShape d;
    // The outline has a radius of 4 units, which is 80 pixels in this frame.
    for (int i = 0; i < 96; ++i) {
        float a = 2 * eng::kPi * float(i) / 96.0f;
        d.points.push_back({std::cos(a) * 4, std::sin(a) * 4});
    }
    d.fill = Color{1, 1, 1, 0.4f};
    disc.add(d);
    sprite(eng::Sprite::create(disc), "Default", 0);
    eng::Bitmap f = frame();
    float ref = f.at(100, 100).r;
    EXPECT_NEAR(ref, 0.4f, 0.01f);
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 160; ++x) {
            float dx = float(x) + 0.5f - 100, dy = float(y) + 0.5f - 100;
            // Stops 4 pixels short of the rim, so that edge smoothing there does not count as a
            // seam.
            if (dx * dx + dy * dy > 76 * 76) continue;
            // The comparison is exact on purpose. A pixel covered twice would blend to 0.4 + 0.6 *
            // 0.4 = 0.64, and a gap would come out darker than the reference.
            ASSERT_EQ(f.at(x, y).r, ref) << x << "," << y;
        }
}

TEST_F(RenderPixels, UprightBandsAreDrawnOnceEach) {
    // A rounded border has exactly upright straight edges; neighbouring triangles there must
    // each be drawn once (a renderer that turns such pairs into rectangles doubled one and
    // dropped another).
    eng::Scene& s = openScene("S");
    auto* c = eng::UiKit::canvas(s, "Canvas");
    auto* e = eng::UiKit::element(s, &c->gameObject(), "Ring", {0, 0}, {20, 20}, {260, 130});
    auto* img = e->gameObject().addComponent<eng::Image>();
    // The fill is black like the empty background, so any red measured below comes from the border
    // alone.
    img->color = Color::hex(0x000000);
    img->cornerRadius = 44;
    img->borderWidth = 5;
    img->borderColor = Color{1, 1, 1, 0.55f};
    eng::Bitmap f = frame(1920, 1080);
    float ref = f.at(22, 85).r;
    EXPECT_NEAR(ref, 0.55f, 0.02f);
    // The ring starts at (20, 20) and is 130 high with a corner radius of 44, so its left edge is
    // straight from y = 64 to y = 106, and the border covers x 20 to 25. Drawn twice, the border
    // would reach about 0.8 instead of 0.55; left out, it would be 0.
    for (int y = 66; y <= 106; y += 4)
        for (int x = 21; x <= 23; ++x)
            EXPECT_NEAR(f.at(x, y).r, ref, 0.01f) << x << "," << y;
}

} // namespace
