// The autopilot's judgement on small hand-made situations: when to jump a cliff, when a double
// jump is needed, when to attack, and what it does not do.
#include "content/autoplay/PilotPlanner.h"

#include <gtest/gtest.h>

namespace {

using content::autoplay::FloorEdge;
using content::autoplay::PilotDecision;
using content::autoplay::PilotPlanner;
using content::autoplay::PilotView;
using content::autoplay::Threat;
using Outcome = PilotPlanner::Outcome;

/// The leader standing on a flat floor from x 0 to `edge`, a cliff of `gap`, then a floor
/// `step` higher; the run at 12 units per second, the first map's jump.
PilotView cliff(float feetX, float edge, float gap, float step = 0) {
    PilotView v;
    v.feet = {feetX, 1.5f};
    v.velocity = {12, 0};
    v.floors = {FloorEdge{{0, 1.5f}, {edge, 1.5f}},
                FloorEdge{{edge + gap, 1.5f + step}, {edge + gap + 30, 1.5f + step}}};
    return v;
}

/// Decisions frame by frame while the leader runs on the floor towards the edge, until the first
/// jump; the x it jumped at (or a large number when it never did).
float jumpPoint(PilotView v, float until) {
    for (; v.feet.x < until; v.feet.x += 12.0f / 60.0f)
        if (PilotPlanner::decide(v).jump) return v.feet.x;
    return 1e9f;
}

TEST(PilotPlanner, RunsOnWhileNothingIsAheadAndJumpsACliffNearItsEdgeWithASingleJump) {
    PilotView v = cliff(25, 40, 10);
    EXPECT_EQ(PilotPlanner::simulate(v, -1).outcome, Outcome::Falls);
    float at = jumpPoint(v, 40);
    // Late enough to land well onto the far side, early enough to take off from the floor.
    EXPECT_GT(at, 34.0f);
    EXPECT_LT(at, 40.0f);
    v.feet.x = at;
    EXPECT_EQ(PilotPlanner::simulate(v, v.latency).outcome, Outcome::Safe);

    PilotView flat = cliff(5, 400, 10);
    EXPECT_FALSE(PilotPlanner::decide(flat).jump);
    EXPECT_FALSE(PilotPlanner::decide(flat).attack);
}

TEST(PilotPlanner, AGapTooWideForOneJumpGetsTheDoubleJump) {
    PilotView v = cliff(30, 40, 19);
    float at = jumpPoint(v, 40);
    ASSERT_LT(at, 40.0f);
    v.feet.x = at;
    EXPECT_NE(PilotPlanner::simulate(v, v.latency).outcome, Outcome::Safe) << "one is too short";

    // In the air after the first jump, the double jump comes before the fall is past saving.
    PilotView air = v;
    air.grounded = false;
    air.jumpCount = 1;
    air.velocity = {12, air.takeoffSpeed};
    bool doubled = false;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 90 && !doubled; ++i) {
        air.sinceJump = float(i) * dt;
        if (PilotPlanner::decide(air).jump) {
            doubled = true;
            EXPECT_EQ(PilotPlanner::simulate(air, air.latency).outcome, Outcome::Safe);
        }
        air.feet.x += 12 * dt;
        air.feet.y += air.velocity.y * dt;
        air.velocity.y -= air.gravity * dt;
    }
    EXPECT_TRUE(doubled);
}

TEST(PilotPlanner, AFloorStepHigherThanOneJumpReachesIsAWallWithoutTheDoubleJump) {
    PilotView v = cliff(36, 40, 4, 4.5f);
    EXPECT_EQ(PilotPlanner::simulate(v, v.latency).outcome, Outcome::HitsWall);
    EXPECT_EQ(PilotPlanner::simulate(v, v.latency, v.latency + 0.45f).outcome, Outcome::Safe);
}

TEST(PilotPlanner, AttacksWhatComesIntoReachAndOnlyThat) {
    PilotView v = cliff(5, 400, 10);
    v.threats = {Threat{{{9.0f, 1.5f}, {10.2f, 2.8f}}, -2}};
    EXPECT_TRUE(PilotPlanner::decide(v).attack) << "three units ahead, closing";
    v.threats = {Threat{{{25.0f, 1.5f}, {26.2f, 2.8f}}, -2}};
    EXPECT_FALSE(PilotPlanner::decide(v).attack) << "far ahead";
    v.threats = {Threat{{{9.0f, 9.0f}, {10.2f, 10.3f}}, 0}};
    EXPECT_FALSE(PilotPlanner::decide(v).attack) << "far above";
    v.threats = {Threat{{{9.0f, 1.5f}, {10.2f, 2.8f}}, -2}};
    v.attacking = true;
    EXPECT_FALSE(PilotPlanner::decide(v).attack) << "one attack at a time";
}

TEST(PilotPlanner, NoSecondPressWhileAJumpIsStillOnItsWay) {
    PilotView v = cliff(38.5f, 40, 18);
    v.jumpCount = 1;
    v.jumpPending = true;
    EXPECT_FALSE(PilotPlanner::decide(v).jump);
    v.jumpPending = false;
    v.sinceJump = 0.05f;
    EXPECT_FALSE(PilotPlanner::decide(v).jump);
}

TEST(PilotPlanner, MagicalModeRunsThroughEnemies) {
    PilotView v = cliff(5, 400, 10);
    v.threats = {Threat{{{6.0f, 1.5f}, {7.2f, 2.8f}}, 0}}; // right in front
    v.attacking = true; // a ranged attack: what is close is not its
    v.attackCoversReach = false;
    EXPECT_EQ(PilotPlanner::simulate(v, -1).outcome, Outcome::HitsEnemy);
    v.harmless = true;
    EXPECT_EQ(PilotPlanner::simulate(v, -1).outcome, Outcome::Safe);
}

} // namespace
