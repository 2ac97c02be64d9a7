// The autopilot's judgement, apart from the scene: given what the leader sees (the floors' top
// edges, the enemies and obstacles, its own motion and jump), it decides whether to jump,
// double-jump or attack in this frame. It plans by simulating the leader's motion ahead (running,
// falling, the jump's take-off speed, landings, floor sides, enemy bodies), so one rule serves
// every map, speed and character.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace content::autoplay {

/// A floor segment's walkable top, from its left corner to its right corner (world units).
struct FloorEdge {
    eng::Vec2 left, right;
    /// The top's height at `x` (clamped to the segment).
    float heightAt(float x) const;
};

/// An enemy or obstacle that costs the leader if its body runs into it.
struct Threat {
    eng::Bounds box;
    /// Walking speed along x (units per second).
    float vx = 0;
    /// It turns around at its floor's edges (enemies do; obstacles keep going).
    bool turnsAtEdges = false;
};

/// What the leader knows this frame. Positions are world units; y is the feet.
struct PilotView {
    eng::Vec2 feet;
    eng::Vec2 velocity;
    /// Horizontal speed the run holds (units per second).
    float runSpeed = 12;
    /// Upward speed a jump gives (units per second).
    float takeoffSpeed = 13.3f;
    /// Downward acceleration (units per second squared, positive).
    float gravity = 24;
    float bodyHalfWidth = 0.45f;
    float bodyHeight = 1.8f;
    /// Jumps made since the last landing (0, 1, 2), the pending one included.
    int jumpCount = 0;
    /// A jump was pressed so recently that its take-off has not acted yet: the body still shows
    /// the old motion (or none, the jump stops it first), the next physics step launches it.
    bool jumpPending = false;
    /// Seconds since the pilot's last jump press.
    float sinceJump = 1e9f;
    /// Standing on a floor.
    bool grounded = true;
    /// An attack is running (another press would be dropped).
    bool attacking = false;
    /// The running attack is close-range (its attack area is out): what is in reach falls to it.
    /// Ranged attacks fly further ahead and may miss what is close.
    bool attackCoversReach = false;
    /// Seconds until the running attack ends.
    float attackRemaining = 0;
    /// Enemies cannot hurt the leader (magical mode).
    bool harmless = false;
    /// Seconds from a decision to the jump taking effect: the input lands next frame and the
    /// take-off force acts in the physics step after it.
    float latency = 1.0f / 60.0f + 0.02f;
    /// How far ahead of the body's front an attack reaches.
    float attackReach = 2.4f;
    /// Floors are laid one ahead as the leader goes. Beyond the last one laid the plan assumes
    /// the worst that can come: a cliff this wide (0: end to end) and then a floor this much
    /// higher than the last one's right end.
    float nextCliff = 10;
    float nextStep = 1;
    std::vector<FloorEdge> floors;
    std::vector<Threat> threats;
};

struct PilotDecision {
    bool jump = false; // the first jump or the double jump, whichever is next
    bool attack = false;
};

class PilotPlanner {
public:
    /// Seconds simulated ahead: every jump and double jump has landed by then.
    static constexpr float kHorizon = 2.4f;
    /// Simulation step (seconds).
    static constexpr float kStep = 1.0f / 120.0f;
    /// A jump waits while it would still be safe this much later: the last safe moment lands
    /// furthest, and the margin covers what the model does not know.
    static constexpr float kJumpSlack = 0.08f;
    /// No jump is pressed sooner than this after the last one: a double jump right on top of the
    /// first wastes it.
    static constexpr float kMinJumpGap = 0.15f;
    /// Without a safe plan the pilot jumps anyway once the end is this close (seconds), if a
    /// jump lasts longer than running on.
    static constexpr float kLastResort = 0.2f;
    /// Trouble further ahead than this (seconds) is left for later: every jump and its landing
    /// fit in it, and a cliff's fall is counted when the leader is well below its edge.
    static constexpr float kConsiderWithin = 1.4f;

    /// This frame's decision.
    static PilotDecision decide(const PilotView& view);

    enum class Outcome { Safe, Falls, HitsWall, HitsEnemy };
    struct Result {
        Outcome outcome = Outcome::Safe;
        /// Seconds until the plan fails (the horizon when it is safe).
        float time = kHorizon;
    };
    /// Simulates the leader from now: jumps take effect at the listed times (seconds from now;
    /// a negative time is no jump), as far as jumps are left.
    static Result simulate(const PilotView& view, float firstJumpAt, float secondJumpAt = -1);

    /// Whether an attack pressed now would meet a threat.
    static bool threatInReach(const PilotView& view);
};

} // namespace content::autoplay
