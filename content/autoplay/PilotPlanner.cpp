#include "content/autoplay/PilotPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::autoplay {

namespace {

// Feet this far above an enemy's top while airborne count as a stomp: the stomp area reaches a
// little below the feet and knocks the enemy out before the body arrives.
constexpr float kStompTolerance = 0.25f;
// A landing is taken when the feet cross the top from at most this far below (one step of a
// fast fall).
constexpr float kLandingSlop = 0.06f;
// Feet further below a floor's top than this when the body reaches its left side: a wall hit.
constexpr float kWallDepth = 0.15f;
// Below the lowest floor by this much the leader is gone.
constexpr float kFallDepth = 4.0f;
// Seconds a plan must stay clear after its landing.
constexpr float kSettle = 0.15f;
// Seconds a threat must be from the body for the run plan to ignore it on the ground: the
// attack takes care of what comes closer later, only what is already on top of the leader
// counts.
constexpr float kGroundThreatWindow = 0.1f;

bool overlaps(const eng::Bounds& a, const eng::Bounds& b) {
    return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y;
}

eng::Bounds moved(const eng::Bounds& b, float dx) {
    return {{b.min.x + dx, b.min.y}, {b.max.x + dx, b.max.y}};
}

/// Where a threat walks: enemies pace their floor, turning at its edges; the rest keep their
/// speed.
struct ThreatPath {
    const Threat* threat;
    float lo = 0, hi = 0; // the box's centre stays within, when it paces
    bool paces = false;
    // Every x its box reaches within the horizon lies in [reachMin, reachMax] (with a margin
    // for rounding): a body wholly outside cannot meet it, whenever that is.
    float reachMin = -1e30f, reachMax = 1e30f;

    eng::Bounds at(float t) const {
        const eng::Bounds& b = threat->box;
        float dx = threat->vx * t;
        if (!paces) return moved(b, dx);
        float c0 = b.center().x, span = hi - lo, period = 2 * span;
        float u = eng::remainderOf(c0 + dx - lo, period);
        if (u < 0) u += period;
        float c = lo + (u <= span ? u : period - u);
        return moved(b, c - c0);
    }
};

/// Where each of the view's threats walks, its pacing bounded by `floors`.
void paths(const PilotView& v, const std::vector<FloorEdge>& floors, std::vector<ThreatPath>& out) {
    out.clear();
    out.reserve(v.threats.size());
    for (const Threat& th : v.threats) {
        ThreatPath p{&th};
        float c = th.box.center().x, half = th.box.extents().x;
        if (th.turnsAtEdges && th.vx != 0) {
            for (const FloorEdge& f : floors) {
                if (c < f.left.x || c > f.right.x) continue;
                if (std::fabs(th.box.min.y - f.heightAt(c)) > 0.6f) continue;
                p.lo = f.left.x + half;
                p.hi = f.right.x - half;
                p.paces = p.hi > p.lo;
                break;
            }
        }
        const eng::Bounds& b = th.box;
        const float margin = 0.05f + 1e-4f * (std::fabs(b.min.x) + std::fabs(b.max.x));
        if (p.paces) {
            p.reachMin = b.min.x + (p.lo - c) - margin;
            p.reachMax = b.max.x + (p.hi - c) + margin;
        } else {
            const float drift = th.vx * PilotPlanner::kHorizon;
            p.reachMin = b.min.x + std::min(0.0f, drift) - margin;
            p.reachMax = b.max.x + std::max(0.0f, drift) + margin;
        }
        out.push_back(p);
    }
}

std::vector<ThreatPath> paths(const PilotView& v) {
    std::vector<ThreatPath> out;
    paths(v, v.floors, out);
    return out;
}

} // namespace

float FloorEdge::heightAt(float x) const {
    float w = right.x - left.x;
    if (w <= 1e-6f) return std::max(left.y, right.y);
    float t = std::clamp((x - left.x) / w, 0.0f, 1.0f);
    return left.y + (right.y - left.y) * t;
}

namespace {

/// The leader's close-range attack area `t` seconds from now (the feet's height as now).
eng::Bounds attackZone(const PilotView& v, float t) {
    float x = v.feet.x + v.runSpeed * t;
    return {{x + v.bodyHalfWidth - 0.3f, v.feet.y - 0.5f},
            {x + v.bodyHalfWidth + v.attackReach, v.feet.y + v.bodyHeight + 0.6f}};
}

/// Whether the attack area meets the threat at some moment from `from` to `to` seconds.
bool meets(const PilotView& v, const ThreatPath& w, float from, float to) {
    for (float t = from; t <= to + 1e-4f; t += 0.04f)
        if (overlaps(attackZone(v, t), w.at(t))) return true;
    return false;
}

} // namespace

bool PilotPlanner::threatInReach(const PilotView& v) {
    for (const ThreatPath& w : paths(v))
        if (meets(v, w, v.latency, v.latency + 0.16f)) return true;
    return false;
}

namespace {

/// What every plan for one view shares: the floors known, then the one that is not laid yet as
/// the worst that can come; the lowest of them; the threats' paths. Made once per decision
/// instead of once per plan.
struct Course {
    std::vector<FloorEdge> floors;
    std::vector<ThreatPath> walkers;
    float lowest = 1e30f;
};

void prepare(const PilotView& v, Course& c) {
    c.floors.assign(v.floors.begin(), v.floors.end());
    {
        const FloorEdge* last = &c.floors.front();
        for (const FloorEdge& f : c.floors)
            if (f.right.x > last->right.x) last = &f;
        float x0 = last->right.x + v.nextCliff;
        float y0 = last->right.y + v.nextStep;
        c.floors.push_back({{x0, y0}, {x0 + PilotPlanner::kHorizon * v.runSpeed * 2, y0}});
    }
    c.lowest = 1e30f;
    for (const FloorEdge& f : c.floors)
        c.lowest = std::min({c.lowest, f.left.y, f.right.y});
    paths(v, c.floors, c.walkers);
}

PilotPlanner::Result run(const PilotView& v, const Course& c, float firstJumpAt,
                         float secondJumpAt) {
    using Outcome = PilotPlanner::Outcome;
    const std::vector<FloorEdge>& floors = c.floors;
    float x = v.feet.x, y = v.feet.y;
    float vy = v.grounded ? 0.0f : v.velocity.y;
    int used = v.jumpCount;
    const float hw = v.bodyHalfWidth;

    // The floor the feet stand on, if any.
    int support = -1;
    if (v.jumpPending) {
        vy = v.takeoffSpeed;
    } else if (v.grounded) {
        for (size_t i = 0; i < floors.size(); ++i) {
            const FloorEdge& f = floors[i];
            if (x + hw < f.left.x || x - hw > f.right.x) continue;
            if (std::fabs(y - f.heightAt(x)) < 0.35f) {
                support = int(i);
                break;
            }
        }
    }

    std::array<float, 2> jumps{firstJumpAt, secondJumpAt};
    size_t nextJump = 0;
    // The next jump's moment; none left: never.
    auto dueOf = [&](size_t n) { return n < jumps.size() && jumps[n] >= 0 ? jumps[n] : INFINITY; };
    float due = dueOf(0);
    const float dt = PilotPlanner::kStep;
    const float dx = v.runSpeed * dt, dvy = v.gravity * dt;
    // A plan after this one acts only after the latency: it must find the leader still safe.
    const float settle = std::max(kSettle, v.latency + 0.1f);
    float settleUntil = INFINITY, standUntil = -1;
    // The floor the feet were last on and where along it (the feet's height follows from them).
    const FloorEdge* standsOn = nullptr;
    float standsAt = 0;
    for (float t = 0; t < PilotPlanner::kHorizon; t += dt) {
        if (t >= settleUntil) return {Outcome::Safe, t};
        // The next plan's jump can only be taken from the floor it lands on.
        if (t < standUntil && support < 0) return {Outcome::Falls, t};
        while (t >= due) {
            // A leader that ran off an edge and already falls cannot take its first jump.
            bool refused = used >= 2 || (used == 0 && support < 0 && vy < -1);
            if (!refused) {
                vy = v.takeoffSpeed;
                ++used;
                support = -1;
            }
            due = dueOf(++nextJump);
        }
        float prevX = x;
        x += dx;

        if (support >= 0) {
            const FloorEdge& f = floors[size_t(support)];
            if (x - hw > f.right.x) {
                support = -1;
                vy = 0;
            } else {
                // The feet's height on the floor is worked out only when something looks at it.
                standsOn = &f;
                standsAt = x;
            }
        }
        auto placeFeet = [&] {
            if (standsOn) y = standsOn->heightAt(standsAt);
            standsOn = nullptr;
        };
        if (support < 0) {
            placeFeet();
            vy -= dvy;
            float ny = y + vy * dt;
            for (size_t i = 0; i < floors.size(); ++i) {
                const FloorEdge& f = floors[i];
                if (x + hw < f.left.x || x - hw > f.right.x) continue;
                float h = f.heightAt(x);
                if (vy <= 0 && y >= h - kLandingSlop && ny <= h) {
                    ny = h;
                    vy = 0;
                    used = 0;
                    support = int(i);
                    // Once the plan's jumps are behind it, a landing is where the next plan
                    // takes over (with both jumps in hand): the plan holds if the leader stays
                    // clear for a moment after it.
                    bool jumpsLeft = nextJump < jumps.size() && jumps[nextJump] >= 0;
                    if (!jumpsLeft) {
                        settleUntil = t + settle;
                        standUntil = t + v.latency + dt;
                    }
                    break;
                }
                bool enteredFromLeft = prevX + hw <= f.left.x + 1e-4f;
                if (enteredFromLeft && ny < f.left.y - kWallDepth) return {Outcome::HitsWall, t};
            }
            y = ny;
            if (y < c.lowest - kFallDepth) return {Outcome::Falls, t};
        }

        // On a floor after the first moments no threat counts (see below): none is looked at.
        if (!v.harmless && !(support >= 0 && t > kGroundThreatWindow)) {
            placeFeet();
            eng::Bounds body{{x - hw, y}, {x + hw, y + v.bodyHeight}};
            for (const ThreatPath& w : c.walkers) {
                if (body.max.x < w.reachMin || body.min.x > w.reachMax) continue;
                // A threat's box only moves along x: its height settles most cases before its
                // place at this moment is worked out.
                const eng::Bounds& box = w.threat->box;
                if (!(body.min.y < box.max.y && body.max.y > box.min.y)) continue;
                if (support < 0 && y >= box.max.y - kStompTolerance) continue;
                eng::Bounds b = w.at(t);
                if (!(body.min.x < b.max.x && body.max.x > b.min.x)) continue;
                return {Outcome::HitsEnemy, t};
            }
        }
    }
    return {};
}

} // namespace

PilotPlanner::Result PilotPlanner::simulate(const PilotView& v, float firstJumpAt,
                                            float secondJumpAt) {
    if (v.floors.empty()) return {};
    // Kept in a buffer of the thread's: the planner simulates many times a frame.
    thread_local Course course;
    prepare(v, course);
    return run(v, course, firstJumpAt, secondJumpAt);
}

PilotDecision PilotPlanner::decide(const PilotView& v) {
    PilotDecision d;
    d.attack = !v.attacking && threatInReach(v);

    // What the running close-range attack meets before it ends needs no jumping over. (The view
    // is copied only then.)
    PilotView withoutMet;
    const PilotView* planned = &v;
    if (v.attacking && v.attackCoversReach) {
        withoutMet = v;
        std::vector<ThreatPath> walkers = paths(v);
        std::vector<Threat> left;
        for (const ThreatPath& w : walkers)
            if (!meets(v, w, 0, v.attackRemaining)) left.push_back(*w.threat);
        withoutMet.threats = std::move(left);
        planned = &withoutMet;
    }
    const PilotView& view = *planned;

    // Once the end is this close, a jump pressed now is the last that still acts in time.
    const float lastResort = std::max(kLastResort, view.latency + 0.16f);
    int left = 2 - view.jumpCount;
    if (left <= 0 || view.jumpPending || view.sinceJump < kMinJumpGap) return d;
    // Every plan below runs on the same course.
    thread_local Course course;
    if (!view.floors.empty()) prepare(view, course);
    auto simulate = [&](float firstJumpAt, float secondJumpAt = -1) -> Result {
        if (view.floors.empty()) return {};
        return run(view, course, firstJumpAt, secondJumpAt);
    };
    Result stay = simulate(-1);
    // Far trouble waits: a jump taken for it now would only land nearer to what comes after.
    if (stay.outcome == Outcome::Safe || stay.time > kConsiderWithin) return d;

    const float now = view.latency, later = view.latency + kJumpSlack;
    // The last safe moment of a plan lands furthest (a jump over a cliff) and keeps what the
    // jump is needed for in view; a single jump is kept for as long as one does, so that the
    // double jump stays in hand.
    auto jumpAtLastMoment = [&](const Result& atNow, const Result& atLater) {
        if (atNow.outcome == Outcome::Safe) return atLater.outcome != Outcome::Safe;
        return false;
    };
    Result single = simulate(now);
    Result singleLater = simulate(later);
    if (single.outcome == Outcome::Safe || singleLater.outcome == Outcome::Safe) {
        d.jump = jumpAtLastMoment(single, singleLater);
        return d;
    }
    if (left < 2) {
        // Airborne with the double jump left and no plan that saves it.
        if (stay.time < lastResort) d.jump = single.time > stay.time;
        return d;
    }
    // A first jump and a double jump; the double jump's moments tried (seconds after the first).
    static constexpr float kSecond[] = {0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f};
    auto withDouble = [&](float at) {
        Result r;
        r.time = -1;
        for (float s2 : kSecond) {
            Result r2 = simulate(at, at + s2);
            if (r2.outcome == Outcome::Safe) return r2;
            if (r2.time > r.time) r = r2;
        }
        return r;
    };
    Result both = withDouble(now);
    Result bothLater = withDouble(later);
    if (both.outcome == Outcome::Safe || bothLater.outcome == Outcome::Safe) {
        d.jump = jumpAtLastMoment(both, bothLater);
        return d;
    }
    // No safe plan at all. While the end is far, waiting may still open one (the cliff's edge
    // comes closer); once it is near, jumping beats waiting when it lasts longer.
    if (stay.time < lastResort) d.jump = std::max(single.time, both.time) > stay.time;
    return d;
}

} // namespace content::autoplay
