#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/NativeAccess.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <box2d/b2_timer.h>
#include <box2d/box2d.h>
#include <chrono>

#ifndef PARTYLINE_QUIET_BOX2D_TIMER
#define PARTYLINE_QUIET_BOX2D_TIMER 0
#endif

#if PARTYLINE_QUIET_BOX2D_TIMER
// Box2D reads the clock several times per step and per island for its profile (b2Profile) and
// its time-of-impact statistics, a seventh of a run's frame; nothing here reads either, and the
// distribution's shared library cannot be built without them. The library calls its timer
// through the dynamic linker, so these definitions take its place: the profile reads zero and
// no clock is read. Benchmarks time the step from outside (PhysicsWorld::setStepTiming).
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif

namespace eng {

namespace {
Vec2 g_defaultGravity{0, -9.81f};
bool g_stepTiming = false;

bool alive(const Component* c) {
    return c && c->lifeToken()->alive;
}

void sendTrigger(GameObject& self, GameObject& other) {
    if (self.isDestroyed()) return;
    for (size_t i = 0; i < self.components().size(); ++i) {
        Component* c = self.components()[i].get();
        if (!c->hasAwoken() || !c->isActiveAndEnabled() || !c->lifeToken()->alive) continue;
        c->onTriggerEnter(other);
        if (self.isDestroyed()) return;
    }
}

void sendStay(GameObject& self, GameObject& other) {
    if (self.isDestroyed()) return;
    for (size_t i = 0; i < self.components().size(); ++i) {
        Component* c = self.components()[i].get();
        if (!c->hasAwoken() || !c->isActiveAndEnabled() || !c->lifeToken()->alive) continue;
        c->onTriggerStay(other);
        if (self.isDestroyed()) return;
    }
}

void sendCollision(GameObject& self, const Collision2D& col) {
    if (self.isDestroyed()) return;
    for (size_t i = 0; i < self.components().size(); ++i) {
        Component* c = self.components()[i].get();
        if (!c->hasAwoken() || !c->isActiveAndEnabled() || !c->lifeToken()->alive) continue;
        c->onCollisionEnter(col);
        if (self.isDestroyed()) return;
    }
}
} // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(g_defaultGravity.x, g_defaultGravity.y))) {
    // Sleeping would make contact reports depend on what happened to rest; the scenes are small.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies and colliders normally leave before the world; detach any that did not.
    for (Collider2D* c : colliders_)
        c->destroyFixtures();
    for (Rigidbody2D* b : bodies_)
        b->destroyBody();
}

bool PhysicsWorld::box2dProfileQuiet() {
    return PARTYLINE_QUIET_BOX2D_TIMER != 0;
}

void PhysicsWorld::setStepTiming(bool on) {
    g_stepTiming = on;
}

void PhysicsWorld::setDefaultGravity(Vec2 g) {
    g_defaultGravity = g;
}
Vec2 PhysicsWorld::defaultGravity() {
    return g_defaultGravity;
}
void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
}
Vec2 PhysicsWorld::gravity() const {
    auto g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::add(Rigidbody2D* b) {
    if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
    dirtyLists_ = true;
}
void PhysicsWorld::remove(Rigidbody2D* b) {
    std::erase(bodies_, b);
}
void PhysicsWorld::add(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
    dirtyLists_ = true;
}
void PhysicsWorld::remove(Collider2D* c) {
    std::erase(colliders_, c);
}

void PhysicsWorld::sync() {
    // Bodies first, so that colliders measure themselves against up-to-date body frames.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* b = bodies_[i];
        if (!alive(b)) {
            b->destroyBody();
            continue;
        }
        b->pullTransform();
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
        colliders_[i]->sync();
    syncedEpoch_ = transformEpoch();
    syncedInputEpoch_ = physicsInputEpoch();
    dirtyLists_ = false;
}

void PhysicsWorld::syncIfMoved() {
    if (!dirtyLists_ && syncedEpoch_ == transformEpoch()) return;
    // Something moved, but nothing a sync reads (only the camera, effects or the interface):
    // the sync would find every body and collider as it left them.
    if (!dirtyLists_ && syncedInputEpoch_ == physicsInputEpoch()) {
        syncedEpoch_ = transformEpoch();
        return;
    }
    sync();
}

void PhysicsWorld::step(float dt) {
    // Nothing a sync reads changed since the last one (the fixed updates only set velocities,
    // say): it would find every body and collider as it left them.
    if (dirtyLists_ || syncedInputEpoch_ != physicsInputEpoch()) sync();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (alive(bodies_[i])) bodies_[i]->beginStep();
    if (g_stepTiming) {
        const auto t0 = std::chrono::steady_clock::now();
        world_->Step(dt, 8, 3);
        stepSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    } else {
        world_->Step(dt, 8, 3);
    }
    ++steps_;
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (alive(bodies_[i])) {
            bodies_[i]->pushTransform();
            bodies_[i]->endStep();
        }
    syncedEpoch_ = transformEpoch();
    // A body on an object below another body's was moved by that one's write-back, after its
    // own: the next sync places it, so until then the frame points sync whenever anything moves.
    bool stale = false;
    for (size_t i = 0; i < bodies_.size() && !stale; ++i) {
        const Rigidbody2D* b = bodies_[i];
        stale = alive(b) && b->body() && b->gameObject().transformVersion() != b->syncedVersion;
    }
    syncedInputEpoch_ = stale ? ~0ull : physicsInputEpoch();
    dispatch();
}

void PhysicsWorld::placeDrawShifts(float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (alive(bodies_[i])) bodies_[i]->placeDrawShift(fraction);
}

void PhysicsWorld::dispatch() {
    // The buffers live on from step to step: a step allocates nothing here.
    std::vector<ContactRecord>& current = current_;
    current.clear();
    auto lessKey = [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        auto* ca = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        if (!alive(ca) || !alive(cb)) continue;
        bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        const bool swapped = cb->id() < ca->id();
        if (swapped) std::swap(ca, cb);
        const Pair key{ca->id(), cb->id()};
        Vec2 normal{0, 0}, point{0, 0};
        // Only a solid contact that begins is told with its normal and point: one that goes on
        // is not told at all, so its manifold is not worked out.
        if (!trigger && !std::binary_search(previous_.begin(), previous_.end(), key, lessKey)) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            normal = {wm.normal.x, wm.normal.y};
            if (c->GetManifold()->pointCount > 0) point = {wm.points[0].x, wm.points[0].y};
            if (swapped) normal = -normal;
        }
        current.push_back({key, ca, cb, trigger, normal, point});
    }

    // Several fixtures of one collider make one contact, told as its first in the list is: the
    // records sorted by pair (then by place in the list) show the later ones.
    order_.resize(current.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = uint32_t(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t x, uint32_t y) {
        const Pair& kx = current[x].key;
        const Pair& ky = current[y].key;
        if (kx == ky) return x < y;
        return lessKey(kx, ky);
    });
    first_.assign(current.size(), 1);
    // The pairs touching after this step, sorted, for the next step's "is it new" look-ups.
    touching_.clear();
    for (size_t i = 0; i < order_.size(); ++i) {
        const Pair& k = current[order_[i]].key;
        if (i > 0 && current[order_[i - 1]].key == k) {
            first_[order_[i]] = 0;
            continue;
        }
        touching_.push_back(k);
    }
    previous_.swap(touching_); // touching_ now holds the pairs of the step before
    const std::vector<Pair>& before = touching_;

    for (size_t i = 0; i < current.size(); ++i) {
        if (!first_[i]) continue;
        const ContactRecord& r = current[i];
        bool isNew = !std::binary_search(before.begin(), before.end(), r.key, lessKey);
        // The side with the higher contact priority hears first; on a tie the older collider.
        Collider2D* ca = r.ca;
        Collider2D* cb = r.cb;
        Vec2 normal = r.normal;
        if (cb->contactPriority() > ca->contactPriority()) {
            std::swap(ca, cb);
            normal = -normal;
        }
        GameObject& a = ca->gameObject();
        GameObject& b = cb->gameObject();
        // An object destroyed while an earlier contact was told is gone for this one: a
        // projectile that ended at its first target does not also reach a second one it was
        // touching. (Destroyed while this very contact is told, its other side still hears.)
        if (a.isDestroyed() || b.isDestroyed()) continue;
        if (r.trigger) {
            // A receiver destroyed by the first handler hears nothing more; the other side of the
            // same contact still does, so a projectile that ends itself still reaches its target.
            if (isNew) {
                sendTrigger(a, b);
                sendTrigger(b, a);
            } else {
                sendStay(a, b);
                sendStay(b, a);
            }
        } else if (isNew) {
            sendCollision(a, {&b, cb, ca, -normal, r.point});
            sendCollision(b, {&a, ca, cb, normal, r.point});
        }
    }
}

namespace {
// One walk of the broad phase answers both halves of a linecast: the colliders that contain the
// segment's start (every proxy whose box holds the start lies across the segment, however far
// the walk has clipped it, so the walk meets them all) and the closest collider the segment
// crosses. The ray half hands each proxy to its fixture and clips exactly as b2World::RayCast
// does, so it finds what that call would.
class LinecastWalk {
public:
    const b2BroadPhase* broadPhase = nullptr;
    b2Vec2 start;
    uint32_t mask = 0;
    bool triggers = false;
    bool findInside = false;
    Collider2D* inside = nullptr; // among those holding the start, the collider made first
    RaycastHit2D hit;

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (findInside) {
            noteInside(f, proxyId);
            if (anyHit && inside) return 0.0f;
        }
        // Once the ray has met a collider at its very start it is done (Box2D's walk would
        // stop there); the walk goes on, over a segment clipped to almost nothing, only for the
        // colliders that hold the start.
        if (rayDone_) return kAlmostNothing;
        // What the ray cannot report is not crossed at all (the segment stays as it is either
        // way).
        if (!reportable(f)) return input.maxFraction;
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        const float fraction = out.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        const float clip = report(f, point, out.normal, fraction);
        // The first crossing answers whether there is one: the walk up to it is the same.
        if (anyHit) return 0.0f;
        if (clip == 0.0f) {
            rayDone_ = true;
            return findInside ? kAlmostNothing : 0.0f;
        }
        return clip;
    }

    /// Only whether the segment meets anything is asked: the walk stops at the first collider.
    bool anyHit = false;

private:
    static constexpr float kAlmostNothing = 1e-30f;
    bool rayDone_ = false;

    bool passes(b2Fixture* f) const {
        if (f->IsSensor() && !triggers) return false;
        return (f->GetFilterData().categoryBits & mask) != 0;
    }

    void noteInside(b2Fixture* f, int32 proxyId) {
        const b2AABB& box = broadPhase->GetFatAABB(proxyId);
        if (start.x < box.lowerBound.x || start.x > box.upperBound.x ||
            start.y < box.lowerBound.y || start.y > box.upperBound.y)
            return;
        if (!passes(f)) return;
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || !c->lifeToken()->alive || !f->TestPoint(start)) return;
        if (!inside || c->id() < inside->id()) inside = c;
    }

    bool reportable(b2Fixture* f) const {
        if (!passes(f)) return false;
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        return c && c->lifeToken()->alive;
    }

    // A crossing of a reportable fixture: the fraction clips the segment to the closest so far.
    float report(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        hit.collider = c;
        hit.object = &c->gameObject();
        hit.point = {p.x, p.y};
        hit.normal = {n.x, n.y};
        hit.fraction = fraction;
        return fraction;
    }
};
} // namespace

bool PhysicsWorld::linecastMeets(Vec2 a, Vec2 b, uint32_t layerMask, bool hitTriggers,
                                 bool startInColliders) {
    return bool(walkLinecast(a, b, layerMask, hitTriggers, startInColliders, true));
}

RaycastHit2D PhysicsWorld::linecast(Vec2 a, Vec2 b, uint32_t layerMask, bool hitTriggers,
                                    bool startInColliders) {
    return walkLinecast(a, b, layerMask, hitTriggers, startInColliders, false);
}

RaycastHit2D PhysicsWorld::walkLinecast(Vec2 a, Vec2 b, uint32_t layerMask, bool hitTriggers,
                                        bool startInColliders, bool anyHit) {
    Vec2 d = b - a;
    if (d.x * d.x + d.y * d.y < 1e-12f) return {}; // Box2D rejects zero-length rays
    LinecastWalk walk;
    walk.anyHit = anyHit;
    walk.broadPhase = &world_->GetContactManager().m_broadPhase;
    walk.start = {a.x, a.y};
    walk.mask = layerMask;
    walk.triggers = hitTriggers;
    walk.findInside = startInColliders;
    b2RayCastInput input;
    input.p1 = {a.x, a.y};
    input.p2 = {b.x, b.y};
    input.maxFraction = 1.0f;
    walk.broadPhase->RayCast(&walk, input);
    if (walk.inside) {
        RaycastHit2D hit;
        hit.collider = walk.inside;
        hit.object = &walk.inside->gameObject();
        hit.point = a;
        hit.normal = d * (-1.0f / d.length());
        hit.fraction = 0;
        return hit;
    }
    return walk.hit;
}

size_t PhysicsWorld::bodyCount() const {
    return size_t(world_->GetBodyCount());
}
size_t PhysicsWorld::contactCount() const {
    return size_t(world_->GetContactCount());
}

b2World* nativeWorld(PhysicsWorld& world) {
    return world.native();
}

} // namespace eng
