// One Box2D world per scene. The frame loop calls step() at the fixed physics rate; it brings
// bodies and fixtures in line with their objects, steps the world, writes dynamic bodies back to
// their objects, then dispatches the contacts that began (enter) or continue (stay). Nothing is
// created or destroyed while Box2D is inside a callback.
//
// Bodies are brought in line with their objects at fixed points of the frame only (App: before
// the fixed updates, before each step, before the update phase), never by a query. Each sync
// changes Box2D's broad phase (the order in which it finds new contacts, and so the order in
// which they are told), so a query that synced would make a run depend on who asked: a replay,
// which has no autopilot asking, would play differently from its recording.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace eng {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    /// Gravity of worlds created from now on (content tuning).
    static void setDefaultGravity(Vec2 g);
    static Vec2 defaultGravity();
    void setGravity(Vec2 g);
    Vec2 gravity() const;

    void step(float dt);
    /// Where bodies are drawn this frame: `fraction` (0..1) of the way through their last step,
    /// the part of a step the frame's time has run past the last one (App does this each frame).
    void placeDrawShifts(float fraction);
    /// Brings bodies and fixtures up to date now. Only the frame loop's fixed points call this
    /// (through syncIfMoved); queries never do.
    void sync();
    /// sync() when any object moved, or a body or collider came, left or changed, since the last.
    void syncIfMoved();

    /// Closest non-trigger collider on a layer in `layerMask` crossed by the segment a -> b, as
    /// the world stood at the frame's last fixed point (an object moved by code since is found
    /// where it was; one created since, where it was created). Changes nothing.
    /// With `startInColliders`, a collider that already contains `a` is hit at once (fraction 0,
    /// at `a`, the normal against the segment), as a probe that starts just inside a slope must
    /// still find the ground; without it such a collider is only hit where the segment leaves
    /// and re-enters nothing (Box2D's own ray cast ignores shapes around its start).
    RaycastHit2D linecast(Vec2 a, Vec2 b, uint32_t layerMask, bool hitTriggers = false,
                          bool startInColliders = true);
    /// Whether linecast() with the same arguments finds a collider; stops at the first one met.
    bool linecastMeets(Vec2 a, Vec2 b, uint32_t layerMask, bool hitTriggers = false,
                       bool startInColliders = true);

    /// Benchmarks: time every Box2D step with the wall clock from now on (stepSeconds()). The
    /// simulation never reads it.
    static void setStepTiming(bool on);
    /// Wall seconds spent in Box2D's step while step timing was on.
    double stepSeconds() const { return stepSeconds_; }
    /// Whether Box2D's own profile timer is silenced (its profile then reads zero).
    static bool box2dProfileQuiet();

    size_t bodyCount() const;
    size_t contactCount() const;
    uint64_t stepCount() const { return steps_; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend b2World* nativeWorld(PhysicsWorld& world);

    b2World* native() { return world_.get(); }
    RaycastHit2D walkLinecast(Vec2 a, Vec2 b, uint32_t layerMask, bool hitTriggers,
                              bool startInColliders, bool anyHit);
    void add(Rigidbody2D* b);
    void remove(Rigidbody2D* b);
    void add(Collider2D* c);
    void remove(Collider2D* c);
    void markDirty() { dirtyLists_ = true; }

    struct Pair {
        uint64_t a, b; // collider ids, a < b
        bool operator==(const Pair&) const = default;
    };
    struct ContactRecord {
        Pair key;
        Collider2D* ca;
        Collider2D* cb;
        bool trigger;
        Vec2 normal; // from a towards b
        Vec2 point;
    };
    void dispatch();

    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Pair> previous_; // the pairs touching after the last step, sorted
    // Scratch of dispatch(), kept to spare allocations.
    std::vector<ContactRecord> current_;
    std::vector<uint32_t> order_;
    std::vector<uint8_t> first_;
    std::vector<Pair> touching_;
    uint64_t syncedEpoch_ = ~0ull;
    uint64_t syncedInputEpoch_ = ~0ull;
    uint64_t steps_ = 0;
    double stepSeconds_ = 0;
    bool dirtyLists_ = false;
};

} // namespace eng
