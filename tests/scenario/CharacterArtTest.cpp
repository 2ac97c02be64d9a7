// The characters' art: every skeleton has what the party's behaviours play and listen for, stands
// where the templates expect it, and draws as a finished picture. The contact sheets (all
// eighteen idle, running and attacking on the eight maps' colours; jumps; attack objects, face
// icons, particles) are written as PNGs: set PARTYLINE_SCREENSHOT_DIR to keep them for a look.
#include "content/art/characters/CharacterArt.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "support/ShotPath.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace art = content::art;
using eng::Color;
using eng::Vec2;

using test::shotPath;

// The eight maps' ground colours, for checking that every figure reads on each of them.
const Color kMaps[8] = {Color::hex(0x8fd16a), Color::hex(0x3f8f86), Color::hex(0x5a3f86),
                        Color::hex(0xd9a75a), Color::hex(0xe8f2fa), Color::hex(0x3a1c1c),
                        Color::hex(0x2f5a32), Color::hex(0x8a8a94)};

/// The skeleton posed at `time` into `animation` on track 0 and, when given, `overlay` on
/// track 1 at `overlayTime`; bone transforms updated.
eng::Skeleton pose(int n, const char* animation, float time, const char* overlay = nullptr,
                   float overlayTime = 0) {
    // The state is local and is needed just long enough to write its pose into the skeleton, which
    // is returned by value. The number must be in range, as the data is used unchecked.
    auto data = art::characterSkeleton(n);
    eng::Skeleton sk(data);
    eng::AnimationState st(data);
    // The track time is set directly instead of being advanced, so the pose is exact and the same
    // on each run.
    st.setAnimation(0, animation, true)->setTrackTime(time);
    // The overlay doesn't loop, as an attack in the game plays once over the run.
    if (overlay) st.setAnimation(1, overlay, false)->setTrackTime(overlayTime);
    st.applyPose(sk);
    return sk;
}

TEST(CharacterArt, EverySkeletonHasTheAnimationsThePartyPlays) {
    for (int n = 0; n < art::kCharacterCount; ++n) {
        auto data = art::characterSkeleton(n);
        // Asserts before the data is used, since a bad number yields null.
        ASSERT_TRUE(data) << n;
        for (const char* name : {art::anim::Run, art::anim::JumpUp1, art::anim::JumpUp2,
                                 art::anim::JumpDown, art::anim::Attack, art::anim::Idle})
            EXPECT_TRUE(data->findAnimation(name)) << data->name() << " lacks " << name;
        const eng::Animation* attack = data->findAnimation(art::anim::Attack);
        ASSERT_TRUE(attack);
        // The game takes an attack's length from attackDuration, so it has to agree with the
        // animation itself.
        EXPECT_FLOAT_EQ(attack->duration(), art::attackDuration(n)) << data->name();
        EXPECT_GT(attack->duration(), 0.3f) << data->name();
        // Compares addresses, not contents: a second request must return the very same data
        // object.
        EXPECT_EQ(data.get(), art::characterSkeleton(n).get()) << "built once, shared after";
    }
}

TEST(CharacterArt, AttacksCarryExactlyTheNamedEventsTheirBehavioursListenFor) {
    // CHARANUM -> the events of its "Attack", in time order. Every other animation has none.
    const std::map<int, std::vector<std::string>> expected = {
        {2, {"FireGunShot1", "FireGunShot2"}},
        {10, {"originalThrowAttack"}},
        {12, {"originalAttack"}},
        {17, {"endOfAttack"}},
    };
    for (int n = 0; n < art::kCharacterCount; ++n) {
        auto data = art::characterSkeleton(n);
        std::vector<std::string> names;
        // The names are gathered in stored order, so the comparison below catches a wrong order as
        // well as a missing or extra event.
        for (const eng::EventKey& e : data->findAnimation(art::anim::Attack)->events()) {
            names.push_back(e.name);
            // With the next check this puts the event strictly inside the attack, neither on its
            // first moment nor on its last.
            EXPECT_GT(e.time, 0.0f) << data->name() << " " << e.name;
            EXPECT_LT(e.time, art::attackDuration(n)) << data->name() << " " << e.name;
        }
        // Characters missing from the table must have an empty list, so a stray event on them
        // fails too.
        auto it = expected.find(n);
        EXPECT_EQ(names, it == expected.end() ? std::vector<std::string>{} : it->second)
            << data->name();
        for (const eng::Animation& a : data->animations()) {
            if (a.name() != art::anim::Attack) {
                EXPECT_TRUE(a.events().empty()) << data->name() << " " << a.name();
            }
        }
    }
    // Nimbrett's burst is long; the gun is cocked after "endOfAttack".
    auto nimbrett = art::characterSkeleton(17);
    // A reference into the data that nimbrett keeps alive. The events of the other character below
    // are copied, because nothing there holds on to the skeleton.
    const auto& ev = nimbrett->findAnimation(art::anim::Attack)->events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_GE(ev[0].time, 1.0f);
    EXPECT_GT(art::attackDuration(17), ev[0].time);
    // Dravina's two shots are apart enough to hear and see both.
    auto dravina = art::characterSkeleton(2)->findAnimation(art::anim::Attack)->events();
    // Times are in seconds: a first shot at 0.10 needs the second at 0.25 or later.
    EXPECT_GE(dravina[1].time - dravina[0].time, 0.15f);
}

TEST(CharacterArt, AttacksLeaveTheLegsToTheRun) {
    // "Attack" plays on track 1 over track 0: it must not key legs, hips or the spin bone, or an
    // attack in the run would freeze the stride.
    const std::set<std::string> lower = {"root",  "spin",   "hip",   "leg_b",
                                         "leg_f", "foot_b", "foot_f"};
    for (int n = 0; n < art::kCharacterCount; ++n) {
        auto data = art::characterSkeleton(n);
        // Rotation, translation and scale tracks are kept in separate lists, so all three are
        // searched for the lower bones.
        const eng::Animation* a = data->findAnimation(art::anim::Attack);
        for (const auto& t : a->rotateTracks())
            EXPECT_FALSE(lower.count(t.target)) << data->name() << " rotates " << t.target;
        for (const auto& t : a->translateTracks())
            EXPECT_FALSE(lower.count(t.target)) << data->name() << " moves " << t.target;
        for (const auto& t : a->scaleTracks())
            EXPECT_FALSE(lower.count(t.target)) << data->name() << " scales " << t.target;
    }
}

/// The box of the named slots' pictures in skeleton space, as posed.
eng::Bounds slotBounds(const eng::Skeleton& sk, const std::set<std::string>& slots, bool include) {
    // Starts inside out, so the first point sets both corners. If no slot matches, it stays that
    // way, with min far above max.
    eng::Bounds b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    const eng::SkeletonData& d = sk.data();
    for (size_t i = 0; i < d.slots().size(); ++i) {
        // count gives 0 or 1, so one test serves both modes. With include true, a named slot has 1
        // and is kept. With include false, "weapon" in the list has 1 against 0 and is skipped,
        // while "torso" has 0 and is kept.
        if (slots.count(d.slots()[i].name) != size_t(include)) continue;
        // The index of the picture shown in this pose. A negative one means the slot is empty and
        // adds nothing to the box.
        int att = sk.pose().slots[i].attachment;
        if (att < 0) continue;
        const eng::AttachmentData& a = d.attachments(int(i))[size_t(att)];
        // The picture is first placed on its bone and then moved with the bone. Swapping the
        // factors would apply the offset in the wrong space.
        eng::Affine m = sk.boneTransform(d.slots()[i].bone) * a.placement;
        // Each mesh point is transformed before it is measured, which keeps the box tight when a
        // bone is turned. Turning the corners of a ready-made box would make it too large.
        for (Vec2 p : a.sprite->mesh().positions) {
            Vec2 q = m.apply(p);
            b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
            b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
        }
    }
    return b;
}

TEST(CharacterArt, FiguresStandOnTheirFeetFacingLeftAtTheAdvertisedSize) {
    // What a character holds may reach anywhere; the body keeps to the advertised box.
    const std::set<std::string> gear = {"weapon",   "weapon_fx", "held", "item_b",
                                        "swing_fx", "front",     "back", "hair_tail"};
    for (int n = 0; n < art::kCharacterCount; ++n) {
        // The first moment of the idle is the reference stance. Other times may lift or stretch
        // parts of the body.
        eng::Skeleton sk = pose(n, art::anim::Idle, 0);
        std::string name = sk.data().name();
        // Soles on the ground (the outline reaches a hair below).
        eng::Bounds feet = slotBounds(sk, {"foot_b", "foot_f"}, true);
        EXPECT_NEAR(feet.min.y, 0.0f, 0.04f) << name;
        // Passing false turns the list round: this is everything except the gear.
        eng::Bounds body = slotBounds(sk, gear, false);
        EXPECT_NEAR(body.min.y, 0.0f, 0.04f) << name << ": nothing of the body below the soles";
        // Together with the next line this keeps the top of the body between kFigureHeadTop and
        // kFigureTop, with a small allowance for outlines.
        EXPECT_LE(body.max.y, art::kFigureTop + 0.03f) << name;
        EXPECT_GE(body.max.y, art::kFigureHeadTop - 0.02f) << name;
        // Arms are left out here, so the width limit covers just torso, legs and head.
        eng::Bounds trunk = slotBounds(sk, {"torso", "leg_b", "leg_f", "head"}, true);
        // The figure stands around x = 0, so the wider of its two sides counts: from -0.4 to 0.3
        // gives 0.4.
        EXPECT_LE(std::max(-trunk.min.x, trunk.max.x), art::kFigureHalfWidth + 0.03f) << name;
        // The face looks to -x: the near eye lies ahead of the head's middle.
        int head = sk.data().findBone("head");
        // Both points are given in the head bone's own space and sent through its transform, so a
        // head turned round or mirrored by its pose would fail.
        EXPECT_LT(sk.boneTransform(head).apply({-0.29f, 0.4f}).x,
                  sk.boneTransform(head).apply({0, 0.47f}).x)
            << name;
    }
}

TEST(CharacterArt, OutOfRangeNumbersAreReportedAndDrawNothing) {
    eng::Log::clearCapture();
    // The first number past the end, as valid ones run from 0 to 17. The next call tries the one
    // just below zero.
    EXPECT_EQ(art::characterSkeleton(18), nullptr);
    EXPECT_EQ(art::characterSkeleton(-1), nullptr);
    int errors = 0;
    for (const auto& e : eng::Log::entries())
        if (e.level == eng::LogLevel::Error) ++errors;
    // One error for each of the two calls. It is counted before the calls below, so what they log
    // doesn't matter here.
    EXPECT_EQ(errors, 2);
    // An unknown character gets a length of zero instead of a failure, so callers must be ready
    // for it.
    EXPECT_EQ(art::attackDuration(40), 0.0f);
    // The board may meet any number in a record: it gets the unknown face, the same for all.
    ASSERT_TRUE(art::faceIcon(99));
    // Two different bad numbers, one too high and one negative, must give the same shared sprite.
    // The next line makes sure it isn't simply the first character's face.
    EXPECT_EQ(art::faceIcon(99).get(), art::faceIcon(-3).get());
    EXPECT_NE(art::faceIcon(99).get(), art::faceIcon(0).get());
}

TEST(CharacterArt, PicturesBuildWithoutComplaint) {
    // Every outline of every picture must tessellate cleanly: a warning means a shape crosses
    // itself and is drawn approximately.
    eng::Log::clearCapture();
    art::prepareAllCharacterArt();
    for (int n = 0; n < art::kCharacterCount; ++n) {
        // Called for its side effect: asking for the mesh forces the outline to be tessellated,
        // and complaints land in the log read below.
        art::cardBackground(n)->mesh();
        art::namePlateLook(n, 1.5f).plate->mesh();
    }
    for (const auto& e : eng::Log::entries())
        ADD_FAILURE() << e.text;
    // Walks the enum by number and relies on WistaraFlower being its last value. A picture added
    // after it would not be checked until this bound moves.
    for (int i = 0; i <= int(art::AttackObject::WistaraFlower); ++i) {
        const art::AttackPicture& p = art::attackPicture(art::AttackObject(i));
        ASSERT_TRUE(p.sprite);
        EXPECT_GT(p.size.x, 0.15f);
        EXPECT_LT(p.size.x, 3.3f);
    }
    // Bounded by the last value in the same way, here Sparkle.
    for (int i = 0; i <= int(art::ParticleArt::Sparkle); ++i) {
        auto m = art::particleArt(art::ParticleArt(i));
        ASSERT_TRUE(m && !m->mesh().empty());
        Vec2 size = m->art().bounds().size();
        // Particles are drawn about one unit large, so their size comes from the scale given by
        // the user of the art. The longer side may lie between 0.88 and 1.12.
        EXPECT_NEAR(std::max(size.x, size.y), 1.0f, 0.12f) << i;
    }
}

// ---- Contact sheets --------------------------------------------------------------------------

class CharacterSheet : public test::EngineFixture {
protected:
    // The helpers below name these layers, so they must exist before a scene is built.
    void SetUp() override {
        EngineFixture::SetUp();
        eng::SortingLayers::define({"Background", "Default", "Player", "Effect"});
    }
    // The layer list is global, so it is put back for the tests that follow.
    void TearDown() override {
        eng::SortingLayers::reset();
        EngineFixture::TearDown();
    }

    // A rectangle with its origin at the lower left corner, so the position given to sprite() is
    // that corner and not the middle. The colour is lightened by a quarter towards white at the
    // top.
    static eng::SpriteRef panel(Color c, Vec2 size) {
        eng::VectorArt a;
        a.name = "Panel";
        eng::VectorShape s;
        s.points = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
        s.gradient = eng::VectorGradient{{0, size.y}, {0, 0}, c.mix({1, 1, 1, 1}, 0.25f), c};
        a.add(s);
        return eng::Sprite::create(a);
    }

    // Places one still picture. The sprite must not be null, as its name is read for the object
    // before it is moved into the renderer.
    static void sprite(eng::Scene& s, eng::SpriteRef sp, Vec2 at, const char* layer,
                       float scale = 1, float rot = 0) {
        eng::GameObject* o = s.createObject(sp->name());
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->transform().setLocalScale({scale, scale, 1});
        o->transform().setLocalRotation(rot);
        o->addComponent<eng::SpriteRenderer>(std::move(sp))->setSortingLayerName(layer);
    }

    /// A figure at `at`, mirrored to face right as in the run, frozen at the given times.
    static void figure(eng::Scene& s, int n, Vec2 at, const char* anim, float t,
                       const char* overlay = nullptr, float overlayT = 0, bool faceRight = true) {
        eng::GameObject* o = s.createObject("Figure");
        o->transform().setLocalPosition({at.x, at.y, 0});
        // The art looks to the left, so a negative x scale turns it to the right.
        o->transform().setLocalScale({faceRight ? -1.0f : 1.0f, 1, 1});
        auto* sa = o->addComponent<eng::SkeletonAnimation>(art::characterSkeleton(n));
        sa->setSortingLayerName("Player");
        auto* e = sa->state().setAnimation(0, anim, true);
        e->setTrackTime(t);
        // A time scale of zero holds the track at the time just set. Otherwise the frame run
        // before the capture would move the pose on.
        e->setTimeScale(0);
        if (overlay) {
            // Track 1 lies over track 0, so the figure attacks while its legs keep the pose of the
            // base animation.
            auto* o1 = sa->state().setAnimation(1, overlay, false);
            o1->setTrackTime(overlayT);
            o1->setTimeScale(0);
        }
    }

    static void camera(eng::Scene& s, Vec2 centre, float halfHeight, Color bg) {
        eng::GameObject* c = s.createObject("Main Camera");
        c->transform().setLocalPosition({centre.x, centre.y, -10});
        auto* cam = c->addComponent<eng::Camera>();
        // This is half the height of the view. The width follows from the shape of the captured
        // image, so each sheet's image size has to match its grid.
        cam->orthographicSize = halfHeight;
        cam->backgroundColor = bg;
    }
};

TEST_F(CharacterSheet, AllEighteenIdleRunningAndAttacking) {
    // Six rows of three characters; each cell idle, running, attacking, on one map's colour.
    constexpr float kCellW = 7.6f, kCellH = 3.0f;
    openScene("Sheet", [&](eng::Scene& s) {
        camera(s, {kCellW * 1.5f, kCellH * 3.0f}, kCellH * 3.0f, Color::hex(0x20243a));
        for (int n = 0; n < art::kCharacterCount; ++n) {
            // Since y points up, rows are counted from the top down: number 4 lands in column 1,
            // row 4, with its corner at (7.6, 12).
            int col = n % 3, row = 5 - n / 3;
            Vec2 o{kCellW * float(col), kCellH * float(row)};
            // Slightly smaller than the cell, which leaves a thin gap between neighbours. The
            // colours start over after eight, so number 8 stands on the first map again.
            sprite(s, panel(kMaps[n % 8], {kCellW - 0.1f, kCellH - 0.1f}), o, "Background");
            // The moment shown is a share of each attack's own length, as the lengths differ.
            // Numbers 2 and 17 get their own share, and the rest are shown at 45 percent.
            float attackT = art::attackDuration(n) * (n == 2 ? 0.22f : n == 17 ? 0.5f : 0.45f);
            // The idle figure keeps facing left as drawn, while the two running ones are mirrored.
            figure(s, n, {o.x + 1.2f, o.y + 0.3f}, art::anim::Idle, 0.3f, nullptr, 0, false);
            figure(s, n, {o.x + 3.7f, o.y + 0.3f}, art::anim::Run, 0.12f);
            // The run is caught at another moment than in the figure before, so the sheet shows
            // two phases of the stride.
            figure(s, n, {o.x + 6.0f, o.y + 0.3f}, art::anim::Run, 0.42f, art::anim::Attack,
                   attackT);
        }
    });
    frames(1);
    // The grid is 22.8 by 18 units, and 1520 by 1200 has the same proportions, so it fills the
    // picture exactly.
    eng::Bitmap shot = eng::RenderSystem::capture(1520, 1200);
    ASSERT_EQ(shot.width, 1520);
    ASSERT_TRUE(shot.savePng(shotPath("characters_sheet.png")));
}

TEST_F(CharacterSheet, JumpsAndTheirHolds) {
    constexpr float kCellW = 6.4f, kCellH = 3.2f;
    openScene("Jumps", [&](eng::Scene& s) {
        // Six columns by three rows, centred: the middle is at (19.2, 4.8) and the view is 9.6
        // units high.
        camera(s, {kCellW * 3.0f, kCellH * 1.5f}, kCellH * 1.5f, Color::hex(0x9fe0ff));
        for (int i = 0; i < 18; i += 1) {
            int col = i % 6, row = 2 - i / 6;
            Vec2 o{kCellW * float(col), kCellH * float(row)};
            // Shifted by three, so that each figure stands on another ground than in the first
            // sheet.
            sprite(s, panel(kMaps[(i + 3) % 8], {kCellW - 0.1f, kCellH - 0.1f}), o, "Background");
            // Three moments side by side, in the order of a jump: first jump, second jump, fall.
            figure(s, i, {o.x + 1.2f, o.y + 0.5f}, art::anim::JumpUp1, 0.3f);
            figure(s, i, {o.x + 3.2f, o.y + 0.5f}, art::anim::JumpUp2, 0.2f);
            figure(s, i, {o.x + 5.2f, o.y + 0.5f}, art::anim::JumpDown, 0.35f);
        }
    });
    frames(1);
    // Four to one, as the grid is 38.4 by 9.6 units.
    eng::Bitmap shot = eng::RenderSystem::capture(2400, 600);
    ASSERT_TRUE(shot.savePng(shotPath("characters_jumps.png")));
}

TEST_F(CharacterSheet, AttackObjectsFaceIconsAndParticles) {
    openScene("Objects", [&](eng::Scene& s) {
        // Shows exactly 16 by 9 units, which the three strips below fill with 3 units of height
        // each.
        camera(s, {8, 4.5f}, 4.5f, Color::hex(0x2b3050));
        sprite(s, panel(kMaps[0], {16, 3}), {0, 6}, "Background");
        sprite(s, panel(kMaps[4], {16, 3}), {0, 3}, "Background");
        sprite(s, panel(kMaps[5], {16, 3}), {0, 0}, "Background");
        // Running left edge of the next object, since their widths differ.
        float x = 0.8f;
        for (int i = 0; i <= int(art::AttackObject::WistaraFlower); ++i) {
            const art::AttackPicture& p = art::attackPicture(art::AttackObject(i));
            // Placed by its middle: an object 1.0 wide at x = 0.8 is centred on 1.3, and the next
            // one starts at 1.92.
            sprite(s, p.sprite, {x + p.size.x * 0.5f, 7.5f}, "Player");
            x += p.size.x + 0.12f;
        }
        // Goes one past the last character on purpose. That extra turn passes -1 and so shows the
        // unknown face at the end of the row, at x = 15.36.
        for (int n = 0; n <= art::kCharacterCount; ++n)
            sprite(s, art::faceIcon(n < art::kCharacterCount ? n : -1),
                   {0.6f + 0.82f * float(n), 4.5f}, "Player", 0.78f);
        for (int i = 0; i <= int(art::ParticleArt::Sparkle); ++i) {
            sprite(s, art::particleArt(art::ParticleArt(i)), {1.0f + 1.4f * float(i), 1.5f},
                   "Player", 0.9f);
        }
        for (int n = 0; n < 4; ++n) {
            // Takes every fifth character, 0, 5, 10 and 15, as samples. Their plates are stacked
            // 0.55 units apart.
            art::NamePlateLook plate = art::namePlateLook(n * 5, 1.4f);
            sprite(s, plate.plate, {12.0f + 0.0f, 0.5f + 0.55f * float(n)}, "Player");
        }
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 1080);
    ASSERT_TRUE(shot.savePng(shotPath("characters_objects.png")));
}

TEST_F(CharacterSheet, CardBackgroundsWithFigures) {
    openScene("Cards", [&](eng::Scene& s) {
        // The view is 7.2 units high and about 20.9 wide at the image size below, which holds the
        // nine card middles from x = 1.2 to 19.6.
        camera(s, {10.5f, 3.5f}, 3.6f, Color::hex(0x2b3050));
        for (int n = 0; n < 9; ++n) {
            Vec2 c{1.2f + 2.3f * float(n), 3.5f};
            sprite(s, art::cardBackground(n), c, "Background");
            // The figure's origin is at its soles, so it is set 0.95 below the middle of the card.
            // Only the first one runs, the others idle.
            figure(s, n, {c.x, c.y - 0.95f}, n == 0 ? art::anim::Run : art::anim::Idle, 0.2f,
                   nullptr, 0, false);
        }
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1920, 660);
    ASSERT_TRUE(shot.savePng(shotPath("characters_cards.png")));
}

} // namespace
