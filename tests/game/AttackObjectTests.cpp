// The attack objects on their own, from the shipped templates: gliding through every enemy on
// the way, ending at the first target, sticking in it, the speeds and distances of their
// numbers, the fading wave, the cartridge's bounces and the stars' arcs.
#include "content/characters/AttackObjects.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/party/MoveAttackParentController.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/party/QuillonStarController.h"
#include "game/party/TamsoriaSyurikenController.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"
#include "support/PartyStage.h"

#include <algorithm>
#include <vector>

namespace {

using GC = GlobalController;
using content::characters::AttackObject;

// Launches single attack objects from their templates into a stage where the party member stands
// still, and follows them frame by frame at 60 frames a second. Three parameterised groups cover
// what a hit does to the object: it glides on, ends, or sticks in the target. The remaining tests
// pin the numbers of single kinds. Objects and enemies can vanish during a frame, so whatever is
// looked at later is held through an eng::Ref, which tests false once its object is gone.
class AttackObjects : public test::PartyFixture {
protected:
    void SetUp() override {
        PartyFixture::SetUp();
        openStage();
        party().member(0)->movespeed = 0; // the character stays out of the way, at the left
        frames(2);
    }
    /// A copy of the template at `at`, under "TemporaryObject", as a character launches it.
    eng::GameObject& launch(AttackObject kind, eng::Vec3 at) {
        return *eng::instantiate(content::characters::attackObject(kind), at, 0,
                                 &temporaryObject());
    }
    // An enemy counts as down from the moment it gets the "UnTouchObject" tag, while it is still
    // flying off, and also after it has been destroyed. The empty reference has to be tested
    // first, because the tag can only be read from a living object.
    static bool down(const eng::Ref<EnemyController>& e) {
        return !e || e->gameObject().compareTag("UnTouchObject");
    }
    eng::Ref<EnemyController> enemy(float x) { return &addEnemy({x, 0, 0}); }
};

class Gliding : public AttackObjects, public ::testing::WithParamInterface<AttackObject> {};

// The enemies stand 2, 4 and 6.5 units ahead of the launch point. A kind added to the list below
// must get as far as the last one within 60 frames.
TEST_P(Gliding, KnocksOutEveryEnemyOnItsWay) {
    std::vector<eng::Ref<EnemyController>> line = {enemy(12), enemy(14), enemy(16.5f)};
    frames(2);
    eng::Ref<eng::GameObject> obj = &launch(GetParam(), {10, 1.5f, 0});
    frames(60);
    for (size_t i = 0; i < line.size(); ++i)
        EXPECT_TRUE(down(line[i])) << "enemy " << i;
    // An exact count, so an enemy touched in several frames by the same object may be counted only
    // once.
    EXPECT_EQ(GC::nowknockout, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Gliding,
                         ::testing::Values(AttackObject::BellamorBlade, AttackObject::IxarraBlast,
                                           AttackObject::DrumorahBlast, AttackObject::HestrelSickle,
                                           AttackObject::VesperinWave,
                                           AttackObject::ZephrineLaser));

class FirstTarget : public AttackObjects, public ::testing::WithParamInterface<AttackObject> {};

TEST_P(FirstTarget, EndsAtTheFirstEnemyItMeets) {
    // Two enemies the object touches at once: one takes the hit, the other stays standing.
    std::vector<eng::Ref<EnemyController>> pair = {enemy(10.3f), enemy(10.6f)};
    eng::Ref<EnemyController> further = enemy(14);
    frames(2);
    eng::Ref<eng::GameObject> obj = &launch(GetParam(), {10, 1.5f, 0});
    frames(3);
    EXPECT_FALSE(obj) << "gone at its first target";
    // Which of the two is hit is left open, since both are touched together; the sum only demands
    // that exactly one goes down.
    EXPECT_EQ(int(down(pair[0])) + int(down(pair[1])), 1);
    // A further second shows that nothing invisible flies on to the enemy at 14.
    frames(60);
    EXPECT_FALSE(down(further));
    EXPECT_EQ(GC::nowknockout, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirstTarget,
                         ::testing::Values(AttackObject::DravinaBullet,
                                           AttackObject::GalvessaThrow));

class Sticking : public AttackObjects, public ::testing::WithParamInterface<AttackObject> {};

// Follows one object through its whole life: flight, hit, ride and end. The second enemy, 3 units
// behind the first, shows that a stuck object no longer hits.
TEST_P(Sticking, RidesInItsKnockedOutTargetAndGoesWithIt) {
    eng::Ref<EnemyController> target = enemy(12);
    eng::Ref<EnemyController> behind = enemy(15);
    frames(2);
    eng::GameObject& obj = launch(GetParam(), {10, 1.5f, 0});
    // Only the star has a number to set. Number 2 gives the flattest of the three arcs, which
    // suits a target just 2 units away.
    if (auto* star = obj.getComponent<QuillonStarController>()) star->setStarNumber(2);
    eng::Ref<eng::GameObject> ref = &obj;
    ASSERT_TRUE(runUntil([&] { return down(target); }, 30));
    // The hit is noticed through the target's tag; one more frame lets the object settle under its
    // new parent before the offset is measured.
    frames(1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->transform().parent(), &target->transform()) << "stuck in its target";
    eng::Vec3 offset = ref->transform().position() - target->transform().position();
    float turn = ref->transform().rotation() - target->transform().rotation();
    frames(40);
    ASSERT_TRUE(target) << "the target is still falling away";
    eng::Vec3 now = ref->transform().position() - target->transform().position();
    EXPECT_GT(target->transform().position().y, 2) << "the target was flung";
    // Compares the distance and not x and y, because the offset turns along with a tumbling target
    // while its length stays the same. The difference in rotation must hold too, or the object
    // would still be spinning by itself.
    EXPECT_NEAR(std::hypot(now.x, now.y), std::hypot(offset.x, offset.y), 0.05f) << "moves with it";
    EXPECT_NEAR(ref->transform().rotation() - target->transform().rotation(), turn, 0.5f)
        << "stopped turning on its own";
    EXPECT_FALSE(down(behind)) << "inert: it hits nothing more";
    ASSERT_TRUE(runUntil([&] { return !target; }, 200));
    EXPECT_FALSE(ref) << "gone with its target";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Sticking,
                         ::testing::Values(AttackObject::TamsoriaSyuriken,
                                           AttackObject::QuillonStar));

TEST_F(AttackObjects, BellamorsBladeOnTheTenthMapGlidesAt73AndAHalf) {
    // Has to be set before the launch, since the blade's own speed is checked straight after it.
    GC::nowmovespeed = 21;
    eng::GameObject& blade = launch(AttackObject::BellamorBlade, {10, 1.5f, 0});
    auto* c = blade.getComponent<MoveAttackParentController>();
    EXPECT_FLOAT_EQ(c->movespeed, 73.5f);
    EXPECT_FLOAT_EQ(c->movedistance, 8);
    eng::Ref<eng::GameObject> ref = &blade;
    frames(3);
    // Three frames at 73.5 units a second are 3.675 units, so x is 13.675.
    EXPECT_NEAR(ref->transform().position().x, 10 + 73.5f * 3 / 60, 1e-3f);
    frames(3);
    EXPECT_TRUE(ref) << "7.35 units after 6 frames: not yet past 8";
    // The seventh frame brings the distance to 8.575, the first value past 8, and the blade ends
    // in that same frame.
    frames(1);
    EXPECT_FALSE(ref) << "ends after 0.11 s, in the 7th frame";
}

// One enemy stands 10 units from the launch point and the other 17, on either side of the wave's
// limit of 15.
TEST_F(AttackObjects, TheWaveStopsHittingAtFifteenUnitsYetShowsOneSecondMore) {
    eng::Ref<EnemyController> near = enemy(20);
    eng::Ref<EnemyController> far = enemy(27);
    frames(2);
    eng::Ref<eng::GameObject> wave = &launch(AttackObject::VesperinWave, {10, 1.5f, 0});
    // 24 units a second: past 15 units in the 38th frame.
    ASSERT_TRUE(runUntil([&] { return wave->transform().position().x > 25; }, 60));
    frames(1);
    EXPECT_EQ(wave->layer(), eng::Layers::layer("UnTouchObject"));
    auto* shimmer = wave->findChild("VesperinAttack_Local")->getComponent<eng::ParticleSystem>();
    auto* trail = wave->findChild("VesperinAttack_World")->getComponent<eng::ParticleSystem>();
    // Both emitters have stopped, but particles already released live on. That is why the wave
    // object has to outlast its last possible hit.
    EXPECT_FALSE(shimmer->isPlaying());
    EXPECT_FALSE(trail->isPlaying());
    EXPECT_GT(shimmer->particleCount(), 0u) << "still visible, fading";
    frames(30);
    EXPECT_TRUE(down(near));
    EXPECT_FALSE(down(far)) << "met after its fifteenth unit";
    EXPECT_TRUE(wave) << "half a second later";
    // Together with the 1 and 30 frames above this makes 62 since the limit was passed, just over
    // the second that the wave stays.
    frames(31);
    EXPECT_FALSE(wave) << "one second after it stopped";
}

TEST_F(AttackObjects, TheCartridgeClinksAtEveryBounceAndLastsOneSecond) {
    eng::Ref<eng::GameObject> shell = &launch(AttackObject::DravinaCartridge, {10, 1.5f, 0});
    // The checks at 59 and 61 frames enclose the one-second life and leave a frame of slack on
    // each side.
    frames(59);
    ASSERT_TRUE(shell);
    // Counts the cartridge sound among all effects played so far, so it can be asked at any time,
    // even after the shell is gone.
    auto clinks = [&] {
        auto all = effectsPlayed();
        return std::count(all.begin(), all.end(), effectName(SEAudioManagerScript::CARTRIDGE));
    };
    EXPECT_GE(clinks(), 2) << "bounced and clinked more than once";
    frames(2);
    EXPECT_FALSE(shell) << "gone after a second";
    EXPECT_EQ(GC::nowknockout, 0);
}

TEST_F(AttackObjects, TheThreeStarsLeaveOnThreeArcs) {
    std::vector<eng::Vec2> v;
    for (int num = 0; num < 3; ++num) {
        eng::GameObject& star = launch(AttackObject::QuillonStar, {10, 20, 0});
        star.getComponent<QuillonStarController>()->setStarNumber(num);
        EXPECT_FLOAT_EQ(star.getComponent<QuillonStarController>()->movedistance, 50);
        // Read right after the number is set, with no frame in between, so this is the launch
        // velocity before gravity has changed it.
        v.push_back(star.getComponent<eng::Rigidbody2D>()->velocity());
    }
    EXPECT_GT(v[0].y, v[1].y);
    EXPECT_GT(v[1].y, v[2].y) << "0 the steepest, 2 the flattest";
    EXPECT_LT(v[0].x, v[1].x);
    EXPECT_LT(v[1].x, v[2].x) << "0 the slowest to the right, 2 the fastest";
    EXPECT_GT(v[0].x, 12) << "even the slowest outruns the party";
}

// Clockwise means a falling angle, hence the negative bounds.
TEST_F(AttackObjects, ThrownObjectsSpinClockwise) {
    eng::GameObject& bomb = launch(AttackObject::GalvessaThrow, {10, 20, 0});
    eng::GameObject& star = launch(AttackObject::QuillonStar, {10, 20, 0});
    eng::GameObject& shuriken = launch(AttackObject::TamsoriaSyuriken, {10, 20, 0});
    frames(10);
    // The bomb's turn is checked as a range: at least 9 steps of 8 degrees, which is -72, and at
    // most 10 steps of 16, which is -160. Counting 9 steps allows for a frame without a turn.
    EXPECT_LE(bomb.transform().rotation(), -8 * 9.0f);
    EXPECT_GE(bomb.transform().rotation(), -16 * 10.0f);
    // Ten frames at 2 degrees each; the tolerance of 2.5 covers one frame more or less.
    EXPECT_NEAR(star.transform().rotation(), -20, 2.5f);
    EXPECT_NEAR(shuriken.transform().rotation(), -20, 2.5f);
}

} // namespace
