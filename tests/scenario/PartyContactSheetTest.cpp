// A contact sheet of the shipped characters mid-attack: every "Character_<Name>" template on a
// tile of one map's colour, each caught partway through its own attack with what it launches.
// The PNG goes to PARTYLINE_SCREENSHOT_DIR (or the test's temporary folder) for a look.
#include "content/art/characters/CharacterArt.h"
#include "content/characters/CharacterTemplates.h"
#include "content/sound/SoundBank.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "support/PartyStage.h"
#include "support/ShotPath.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using GC = GlobalController;
using eng::Color;
using eng::Vec2;

using test::shotPath;

// The eight maps' ground colours.
const Color kMaps[8] = {Color::hex(0x8fd16a), Color::hex(0x3f8f86), Color::hex(0x5a3f86),
                        Color::hex(0xd9a75a), Color::hex(0xe8f2fa), Color::hex(0x3a1c1c),
                        Color::hex(0x2f5a32), Color::hex(0x8a8a94)};

eng::SpriteRef tile(Color ground, Vec2 size) {
    eng::VectorArt a;
    a.name = "Tile";
    eng::VectorShape sky;
    sky.points = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
    sky.gradient = eng::VectorGradient{
        {0, size.y}, {0, 0}, Color::hex(0xbfe8ff), ground.mix({1, 1, 1, 1}, 0.55f)};
    a.add(sky);
    eng::VectorShape floor;
    floor.points = {{0, 0}, {size.x, 0}, {size.x, 0.8f}, {0, 0.8f}};
    floor.fill = ground;
    floor.outline = ground.mix({0, 0, 0, 1}, 0.45f);
    floor.outlineWidth = 0.06f;
    a.add(floor);
    return eng::Sprite::create(a);
}

class PartyContactSheet : public test::PartyFixture {};

TEST_F(PartyContactSheet, EighteenCharactersMidAttack) {
    constexpr float kTileW = 7.0f, kTileH = 5.0f;
    constexpr int kCols = 6, kRows = 3;
    // Slow runs keep what the attacks launch within their tiles.
    GC::nowmovespeed = 2.5f;
    GC::nowgamemode = GC::MODE_CHARACTER_SELECT; // posed, not run
    std::vector<PlayerControllerParent*> cast;
    openScene("ContactSheet", [&](eng::Scene& s) {
        eng::Vec3 centre{kTileW * kCols * 0.5f, kTileH * kRows * 0.5f, -10};
        eng::GameObject* cam = s.createObject("Main Camera");
        cam->transform().setPosition(centre);
        auto* c = cam->addComponent<eng::Camera>();
        c->orthographicSize = kTileH * kRows * 0.5f;
        c->backgroundColor = Color::hex(0x20243a);
        // The characters find the run's camera rig; with nobody to follow it holds the view.
        eng::GameObject* rig = s.createObject("CM vcam1");
        rig->transform().setPosition(centre);
        rig->addComponent<eng::VirtualCamera>()->setOutput(cam);
        s.createObject("TemporaryObject");
        s.createObject("PartyController");
        content::sound::addAudioManagers(s);
        for (int n = 0; n < content::characters::kCharacterCount; ++n) {
            int col = n % kCols, row = kRows - 1 - n / kCols;
            Vec2 o{kTileW * float(col), kTileH * float(row)};
            eng::GameObject* t = s.createObject("Tile");
            t->transform().setPosition({o.x + 0.05f, o.y + 0.05f, 0});
            t->addComponent<eng::SpriteRenderer>(tile(kMaps[n % 8], {kTileW - 0.1f, kTileH - 0.1f}))
                ->setSortingLayerName("Background");
            eng::GameObject* ch = eng::instantiateIn(s, content::characters::characterTemplate(n),
                                                     {o.x + 1.6f, o.y + 0.85f, 0});
            cast.push_back(ch->getComponent<PlayerControllerParent>());
        }
    });
    ASSERT_EQ(cast.size(), 18u);
    for (PlayerControllerParent* p : cast) {
        p->rb->setGravityScale(0);
        p->rb->setVelocity({0, 0});
    }
    // Each attack starts so that the sheet catches it at a telling moment: the shot for Dravina,
    // the burst for Nimbrett, the swing or the launch for the others.
    std::vector<int> startFrame(18);
    int last = 0;
    for (int n = 0; n < 18; ++n) {
        float share = n == GC::Dravina ? 0.3f : n == GC::Nimbrett ? 0.5f : 0.45f;
        startFrame[size_t(n)] = int(content::art::attackDuration(n) * share * 60.0f + 0.5f);
        last = std::max(last, startFrame[size_t(n)]);
    }
    for (int f = last; f > 0; --f) {
        for (int n = 0; n < 18; ++n)
            if (startFrame[size_t(n)] == f) cast[size_t(n)]->Attack();
        frames(1);
    }
    for (int n = 0; n < 18; ++n)
        EXPECT_TRUE(cast[size_t(n)]->attackflg) << "character " << n << " is mid-attack";
    // As wide as the six columns at the camera's height: 42 by 15 units.
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 686);
    ASSERT_EQ(shot.width, 1920);
    ASSERT_TRUE(shot.savePng(shotPath("party_contact_sheet.png")));
}

} // namespace
