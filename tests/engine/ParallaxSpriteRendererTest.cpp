// Parallax sprites: drawn squeezed towards the camera's centre by their factor, the object's own
// position untouched; factor 1 draws like a plain sprite.
#include "engine/render/ParallaxSpriteRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "support/EngineFixture.h"

namespace {

eng::SpriteRef square() {
    eng::VectorArt art;
    art.name = "Square";
    art.add({.points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, .fill = eng::Color::hex(0x336699)});
    return eng::Sprite::create(art);
}

class ParallaxSprite : public test::EngineFixture {};

TEST_F(ParallaxSprite, DrawsSqueezedTowardsTheCameraCentre) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("Sheet");
    o->transform().setPosition({100, 10, 0});
    auto* r = o->addComponent<eng::ParallaxSpriteRenderer>(square(), 0.25f);

    // Camera at (20, 2): the picture's corner at world (100, 10) shows at 20 + 80/4, 2 + 8/4.
    eng::Bounds b = r->drawnBounds({20, 2});
    EXPECT_FLOAT_EQ(b.min.x, 40.0f);
    EXPECT_FLOAT_EQ(b.min.y, 4.0f);
    EXPECT_FLOAT_EQ(b.size().x, 0.5f);
    EXPECT_FLOAT_EQ(b.size().y, 0.5f);
    // A picture at the camera's centre stays there; the object itself never moves.
    o->transform().setPosition({20, 2, 0});
    EXPECT_FLOAT_EQ(r->drawnBounds({20, 2}).min.x, 20.0f);
    EXPECT_EQ(o->transform().position(), (eng::Vec3{20, 2, 0}));

    // Through a draw list: vertices land where drawnBounds says, around the view's centre.
    o->transform().setPosition({100, 10, 0});
    eng::DrawList list;
    list.setView({{-10, -18}, {50, 22}}); // centre (20, 2)
    r->draw(list);
    ASSERT_FALSE(list.vertices().empty());
    float minX = 1e9f, minY = 1e9f;
    for (auto& v : list.vertices()) {
        minX = std::min(minX, v.pos.x);
        minY = std::min(minY, v.pos.y);
    }
    EXPECT_NEAR(minX, 40.0f, 0.05f);
    EXPECT_NEAR(minY, 4.0f, 0.05f);
}

TEST_F(ParallaxSprite, FactorOneIsAPlainSpriteAndOutOfRangeFactorsAreClamped) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("Sheet");
    o->transform().setPosition({7, 3, 0});
    auto* r = o->addComponent<eng::ParallaxSpriteRenderer>(square(), 1.0f);
    eng::Bounds plain = r->worldBounds();
    eng::Bounds drawn = r->drawnBounds({-50, 40});
    EXPECT_EQ(plain.min, drawn.min);
    EXPECT_EQ(plain.max, drawn.max);
    r->parallax = 4; // treated as 1
    EXPECT_EQ(r->drawnBounds({-50, 40}).min, plain.min);
    r->parallax = -1; // treated as nearly 0: pinned to the camera's centre
    EXPECT_NEAR(r->drawnBounds({-50, 40}).min.x, -50.0f, 0.1f);
}

} // namespace
