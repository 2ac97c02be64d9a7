// The characters' running and jumping on a test stage with the shipped character templates: the
// jump animations, the third press, wall hits, falling off edges and out of the map, the grace
// time at an edge and the press kept for a landing, the jump's
// reach at the first and the top speed, the start of play, mileage and the magical gauge.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "support/PartyStage.h"

#include <cmath>

namespace {

using GC = GlobalController;

// Lets a single character run over floors laid out by each test and checks its jumps, landings,
// falls, mileage and gauge. The usual path is to set the static GlobalController values, call
// start(), wait with runUntil() for a position or state, press, and then read the character's
// counters and body velocity. The order matters, because some values, such as the base speed, are
// taken over when the character is created. The character's jumpcnt is the main signal: 0 on the
// ground, 1 or 2 after jumps, and 2 after a wall hit as well.
class PartyMovement : public test::PartyFixture {
protected:
    /// Opens the stage and lets the first character land on the floor.
    PlayerControllerParent& start(test::PartyStageOptions o = {}) {
        openStage(std::move(o));
        frames(30);
        PlayerControllerParent& p = member();
        // An EXPECT and not an ASSERT, because the fatal macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_EQ(p.jumpcnt, 0);
        return p;
    }
    static std::string track0(PlayerControllerParent& p) {
        eng::TrackEntry* e = p.skeletonanimation->state().current(0);
        // With nothing playing on track 0 the entry is null, and an empty name is returned, so a
        // comparison fails cleanly instead of crashing.
        return e ? e->animationName() : std::string();
    }
    static float x(PlayerControllerParent& p) { return p.transform().position().x; }
    static float y(PlayerControllerParent& p) { return p.transform().position().y; }
};

TEST_F(PartyMovement, TwoPressesPlayBothJumpsAndAThirdOnlyQueuesItsPosition) {
    PlayerControllerParent& p = start();
    EXPECT_EQ(track0(p), "Run");
    pressJump();
    EXPECT_EQ(p.jumpcnt, 1);
    EXPECT_EQ(track0(p), "JumpUp1");
    EXPECT_TRUE(p.tramplingcollider->activeSelf()) << "stomping from the take-off on";
    EXPECT_FALSE(p.runeffect->activeSelf());
    frames(12);
    pressJump();
    EXPECT_EQ(p.jumpcnt, 2);
    EXPECT_EQ(track0(p), "JumpUp2");
    EXPECT_TRUE(p.firstjumpbutton);
    EXPECT_EQ(GC::questprogress[GC::DOUBLEJUMP_COUNT], 1);
    frames(6);
    // Taken just before the third press. Gravity alone can only lower it, so a smaller value
    // afterwards shows that no new push was given.
    float vy = p.rb->velocity().y;
    pressJump();
    EXPECT_EQ(p.jumpcnt, 2) << "no third jump";
    EXPECT_LT(p.rb->velocity().y, vy) << "the third press did not push the character";
    EXPECT_EQ(p.jumpposqueue.size(), 3u) << "yet every press handed its x to the party";

    ASSERT_TRUE(runUntil([&] { return p.jumpcnt == 0; }, 300)) << "lands again";
    EXPECT_EQ(track0(p), "Run");
    EXPECT_FALSE(p.tramplingcollider->activeSelf());
    EXPECT_TRUE(p.runeffect->activeSelf());
}

TEST_F(PartyMovement, JumpDownStartsInTheFirstFrameTheCharacterSinks) {
    PlayerControllerParent& p = start();
    pressJump();
    float last = y(p);
    bool sawDown = false;
    // Compares each frame's height with the one before. JumpDown may begin only in a frame that is
    // lower than the last, and until then the height must not drop by more than a rounding error.
    for (int i = 0; i < 120 && !sawDown; ++i) {
        frames(1);
        float now = y(p);
        if (track0(p) == "JumpDown") {
            sawDown = true;
            EXPECT_LT(now, last) << "started only once the character was lower than before";
        } else {
            EXPECT_GE(now, last - 1e-4f) << "still rising but no JumpDown at frame " << i;
        }
        last = now;
    }
    EXPECT_TRUE(sawDown);
}

TEST_F(PartyMovement, AFloorsSideStopsAllJumpingUntilTheNextLanding) {
    // A wall too high for one jump, with a low floor at its foot to land on.
    PlayerControllerParent& p = start({.floorLeft = -30, .floorRight = 20});
    // The near floor ends at x 20 with its top at 0. The low floor lies 4 below it, and the wall
    // from x 30 rises to 6, out of reach of one jump.
    addFloor(20, 30, -4);
    addFloor(30, 80, 6);
    ASSERT_TRUE(runUntil([&] { return x(p) > 17; }));
    pressJump();
    ASSERT_TRUE(runUntil([&] { return p.iswallhit; }, 120)) << "runs into the wall's side";
    // Only one jump was made, yet the count stands at 2. The wall hit uses up the remaining jump,
    // which is what refuses the next press.
    EXPECT_EQ(p.jumpcnt, 2);
    pressJump();
    EXPECT_EQ(p.jumpcnt, 2) << "no jump after a wall hit";
    ASSERT_TRUE(runUntil([&] { return p.jumpcnt == 0; }, 240)) << "lands on the low floor";
    EXPECT_NEAR(y(p), -4, 0.1f);
    pressJump();
    EXPECT_EQ(p.jumpcnt, 1) << "the landing gave the jumps back";
}

TEST_F(PartyMovement, OffAnEdgeTheFirstJumpStaysForTheGraceTimeThenNoJumpUntilTheLanding) {
    using P = PlayerControllerParent;
    struct Case {
        float late; // seconds after leaving the floor's edge
        bool taken;
    };
    // The cases around the limit are written relative to JUMP_GRACE_TIME, so they stay on the
    // right side of it when the constant is tuned.
    for (Case c : {Case{0.07f, true}, Case{P::JUMP_GRACE_TIME - 0.03f, true},
                   Case{P::JUMP_GRACE_TIME + 0.05f, false}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.late);
        PlayerControllerParent& p = start({.floorLeft = -30, .floorRight = 10});
        // The catching floor lies deep on purpose. Falling 30 units at 24 units/s^2 takes about
        // 1.6 seconds, so even the press after 0.5 seconds still happens in the air.
        addFloor(10, 200, -30);
        ASSERT_TRUE(runUntil([&] { return p.sinceGrounded() > 0; }));
        // The allowance is half a frame, which picks the frame nearest to the wanted time. For
        // 0.07 the threshold is about 0.062, so four frames, 0.067 seconds, are enough.
        ASSERT_TRUE(runUntil([&] { return p.sinceGrounded() >= c.late - 1.0f / 120; }));
        ASSERT_LT(p.rb->velocity().y, -1) << "already falling";
        pressJump();
        if (c.taken) {
            EXPECT_EQ(p.jumpcnt, 1) << "a late press at the edge is still the first jump";
            EXPECT_EQ(p.jumpposqueue.size(), 1u);
            frames(2);
            // More than 10 upward rules out a push that merely cancels the falling speed.
            EXPECT_GT(p.rb->velocity().y, 10) << "with a whole jump's take-off";
        } else {
            EXPECT_EQ(p.jumpcnt, 0) << "refused: falling without a jump";
            EXPECT_LT(p.rb->velocity().y, -1);
            EXPECT_TRUE(p.jumpposqueue.empty()) << "a refused request hands nothing on";
        }
    }
}

TEST_F(PartyMovement, APressJustBeforeALandingIsTakenAtTheLanding) {
    using P = PlayerControllerParent;
    struct Case {
        float before; // seconds before the landing
        bool taken;
    };
    for (Case c : {Case{0.05f, true}, Case{P::JUMP_BUFFER_TIME - 0.03f, true},
                   Case{P::JUMP_BUFFER_TIME + 0.1f, false}}) {
        SCOPED_TRACE(c.before);
        PlayerControllerParent& p = start();
        pressJump();
        frames(12);
        pressJump();
        ASSERT_EQ(p.jumpcnt, 2);
        // Down from the double jump's top at 24 units/s^2 from 3.7 above: press when the feet
        // are `before` seconds of fall from the floor.
        ASSERT_TRUE(runUntil([&] { return p.rb->velocity().y < 0; }, 120));
        float g = 24, vy = -p.rb->velocity().y;
        ASSERT_TRUE(runUntil(
            [&] {
                vy = -p.rb->velocity().y;
                // Solves the fall equation for the time left, with downward speed counted as
                // positive. At 12 units a second and 0.6 above the floor, the root of 144 + 28.8
                // is about 13.15, which leaves 1.15 / 24, or 0.048 seconds. The 0.05 case would
                // press in that frame.
                float fallIn = (-vy + std::sqrt(vy * vy + 2 * g * y(p))) / g;
                return fallIn <= c.before;
            },
            120));
        pressJump();
        EXPECT_EQ(p.jumpcnt, 2) << "no third jump in the air";
        // Remembered so that the landing can be judged alone: a kept press must add exactly one
        // entry, an expired one none.
        size_t handed = p.jumpposqueue.size();
        int doubleJumps = GC::questprogress[GC::DOUBLEJUMP_COUNT];
        EXPECT_EQ(handed, 3u) << "the followers still get the press's x";
        // Waits for any change from 2 and not for 0, since a kept press may turn the landing into
        // a first jump before a test frame can see 0.
        ASSERT_TRUE(runUntil([&] { return p.jumpcnt != 2; }, 60));
        frames(2);
        if (c.taken) {
            EXPECT_EQ(p.jumpcnt, 1) << "the kept press jumped from the floor";
            EXPECT_GT(p.rb->velocity().y, 10);
            EXPECT_EQ(p.jumpposqueue.size(), handed + 1) << "and handed the take-off x on";
            EXPECT_EQ(GC::questprogress[GC::DOUBLEJUMP_COUNT], doubleJumps)
                << "a first jump, not a double jump";
        } else {
            EXPECT_EQ(p.jumpcnt, 0) << "too early: the landing keeps nothing";
            EXPECT_NEAR(p.rb->velocity().y, 0, 0.5f);
            EXPECT_EQ(p.jumpposqueue.size(), handed);
        }
    }
}

TEST_F(PartyMovement, FallingTenBelowTheLowestFloorEndsTheRunOnce) {
    // The line is ten below this value, at -12. It is set before the stage opens, so it holds from
    // the first frame.
    GC::mincameraposy = -2;
    PlayerControllerParent& p = start({.floorLeft = -30, .floorRight = 5});
    ASSERT_TRUE(runUntil([&] { return GC::nowgamemode == GC::MODE_GAME_GAMEOVER; }, 300));
    EXPECT_LT(y(p), -12);
    // A fall of 12 units at 24 units/s^2 reaches 24 units a second, or 0.4 units a frame, so the
    // first frame below -12 is still above -13.
    EXPECT_GT(y(p), -13) << "ended in the first frame below the line";
    // The character stays below the line for another second, which would log the end again if the
    // check were not limited to one time.
    frames(60);
    EXPECT_EQ(eng::Log::count("end"), 1);
}

// The jump's reach, with the shipped body and gravity: the first maps' 10-unit cliffs take one
// jump from the edge (also onto a floor one step higher), and the top speed's 14-unit cliffs a
// double jump.
struct CliffCase {
    float speed;
    float gap;
    float step; // height of the far floor above the near one
    bool doubleJump;
};

class JumpReach : public PartyMovement, public ::testing::WithParamInterface<CliffCase> {};

TEST_P(JumpReach, ClearsTheCliff) {
    const CliffCase c = GetParam();
    // Must come before start(), because the character copies its base speed when it is created and
    // ignores later changes.
    GC::nowmovespeed = c.speed;
    PlayerControllerParent& p = start({.floorLeft = -30, .floorRight = 30});
    addFloor(30 + c.gap, 30 + c.gap + 60, c.step);
    // At 25 units a second a frame covers about 0.42 units, so the first frame past 29.4 is at
    // most near 29.82, still on the floor that ends at 30.
    ASSERT_TRUE(runUntil([&] { return x(p) > 29.4f; }));
    pressJump();
    if (c.doubleJump) {
        // The second jump is made once the first has passed its top, which gets the most distance
        // from the pair.
        ASSERT_TRUE(runUntil([&] { return p.rb->velocity().y < 0; }, 120));
        pressJump();
        EXPECT_EQ(p.jumpcnt, 2);
    }
    // Also stops once the character is 3 below the near floor, so a jump that falls short ends
    // quickly and fails on the count below.
    ASSERT_TRUE(runUntil([&] { return p.jumpcnt == 0 || y(p) < -3; }, 300));
    EXPECT_EQ(p.jumpcnt, 0) << "landed";
    EXPECT_FALSE(p.iswallhit) << "no wall hit on the far floor's side";
    EXPECT_GT(x(p), 30 + c.gap);
    EXPECT_NEAR(y(p), c.step, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tuning, JumpReach,
                         ::testing::Values(CliffCase{12, 10, 0, false}, CliffCase{12, 10, 1, false},
                                           CliffCase{25, 14, 0, true}, CliffCase{25, 14, 1, true}));

TEST_F(PartyMovement, PlayStartsWithADoubleJumpAndAnAttackRequest) {
    PlayerControllerParent& p = start();
    pressJump();
    frames(10);
    pressJump();
    frames(30);
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE) << "a double jump alone is not enough";
    pressAttack();
    pressAttack(); // refused during the running attack, and harmless
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PLAYING);
    // The start of play fixes the zero point for mileage: the leader's x, cut to a whole number.
    EXPECT_EQ(p.oldrunposx, int(x(p)));
    frames(60);
    // Mileage is the whole part of the distance from that zero point. Sixty frames at 12 units a
    // second give about 12, hence the lower limit of 10.
    EXPECT_EQ(GC::getnowstagemileage, int(std::fabs(x(p) - float(p.oldrunposx))));
    EXPECT_GT(GC::getnowstagemileage, 10);
}

// An attack and a single jump meet only part of the start condition, so even three more seconds of
// running must leave mileage and gauge at zero.
TEST_F(PartyMovement, WithoutThemTheRunStaysInPreparationAndCountsNothing) {
    start();
    pressAttack();
    pressJump(); // a single jump
    frames(180);
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE);
    EXPECT_EQ(GC::getnowstagemileage, 0);
    EXPECT_EQ(GC::gettotalmileage, 0);
    EXPECT_EQ(GC::magicalpower, 0);
}

TEST_F(PartyMovement, TheGaugeStepsByOnePerTenthOfASecondOfPlayOnly) {
    GC::nowgamemode = GC::MODE_GAME_PLAYING; // a later map
    // Mileage from earlier maps, to which this map's distance is added for the total.
    GC::oldgettotalmileage = 500;
    PlayerControllerParent& p = start();
    // Thirty frames ran in play: one step per 0.1 s of game time.
    EXPECT_EQ(GC::magicalpower, 5);
    EXPECT_EQ(p.oldrunposx, 0) << "a later map counts from x = 0";
    EXPECT_EQ(GC::getnowstagemileage, int(x(p)));
    EXPECT_EQ(GC::gettotalmileage, 500 + GC::getnowstagemileage);

    // At scale 0 the frames still run but no game time passes, so a gauge that counted frames
    // would be caught here.
    eng::Time::setTimeScale(0);
    frames(60);
    EXPECT_EQ(GC::magicalpower, 5) << "paused";
    eng::Time::setTimeScale(1);
    frames(60);
    // One second of play is ten steps, from 5 to 15.
    EXPECT_EQ(GC::magicalpower, 15);

    // Ten steps would lead to 108, so the gauge has to stop at its limit of 100.
    GC::magicalpower = 98;
    frames(60);
    EXPECT_EQ(GC::magicalpower, 100) << "held at the maximum";

    p.setPlayable(false);
    GC::magicalpower = 50;
    frames(30);
    EXPECT_EQ(GC::magicalpower, 50) << "no playable leader, no gauge";
}

TEST_F(PartyMovement, MagicalModeDrainsAFiftiethOfTheGaugePerStep) {
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    // A fiftieth of 150 is 3 per step. The 30 frames in start() hold five steps, which leaves 135.
    GC::maxmagicalpower = 150;
    GC::magicalpower = 150;
    GC::magicalmode = true;
    start();
    EXPECT_FLOAT_EQ(GC::magicalpower, 150 - 5 * 3.0f);
}

TEST_F(PartyMovement, TheRunAnimationSpeedsUpWithGoalsAndMagicalMode) {
    GC::nowgoalcnt = 10;
    PlayerControllerParent& p = start();
    eng::TrackEntry* run = p.skeletonanimation->state().current(0);
    ASSERT_EQ(run->animationName(), "Run");
    EXPECT_FLOAT_EQ(run->timeScale(), 3.0f);
    pressJump();
    GC::magicalmode = true;
    frames(1);
    // Fetched again because the jump and the restart have put other entries on the track; the
    // earlier pointer no longer stands for what is playing.
    run = p.skeletonanimation->state().current(0);
    EXPECT_EQ(run->animationName(), "Run") << "restarted at once, even in mid-air";
    EXPECT_FLOAT_EQ(run->timeScale(), 4.5f);
    EXPECT_TRUE(run->loop());
}

TEST_F(PartyMovement, TheRunSpeedIsWrittenEveryFrameWithTheMagicalBonus) {
    PlayerControllerParent& p = start();
    EXPECT_FLOAT_EQ(p.rb->velocity().x, 12);
    GC::addmovespeed = 6;
    frames(1);
    EXPECT_FLOAT_EQ(p.rb->velocity().x, 18);
    // If the base were read live, the speed would become 20 + 6 = 26. It stays at 12 + 6 = 18,
    // while the bonus is read anew each frame.
    GC::nowmovespeed = 20;
    frames(1);
    EXPECT_FLOAT_EQ(p.rb->velocity().x, 18) << "the base speed was copied at creation";
    // A negative x scale mirrors the character, and that is the direction it runs in.
    EXPECT_LT(p.transform().localScale().x, 0) << "faces right";
}

} // namespace
