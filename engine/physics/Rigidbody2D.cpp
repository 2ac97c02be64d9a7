#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>
#include <cmath>

namespace eng {

namespace {
b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    }
    return b2_dynamicBody;
}
} // namespace

Rigidbody2D::Rigidbody2D(Rigidbody2DDef def) : def_(def) {
    markPhysicsInput();
}

Rigidbody2D::~Rigidbody2D() {
    destroyBody();
    if (world_) world_->remove(this);
}

PhysicsWorld* Rigidbody2D::world() const {
    if (world_) return world_;
    Scene* s = gameObject().scene();
    return s ? &s->physics() : nullptr;
}

void Rigidbody2D::awake() {
    world_ = world();
    if (world_) world_->add(this);
    ensureBody();
}

b2Body* Rigidbody2D::ensureBody() {
    if (body_) return body_;
    if (!world_) {
        world_ = world();
        if (!world_) return nullptr;
        world_->add(this);
    }
    b2BodyDef bd;
    bd.type = toB2(def_.type);
    Vec3 p = transform().position();
    bd.position.Set(p.x, p.y);
    bd.angle = transform().rotation() * kDegToRad;
    bd.fixedRotation = def_.freezeRotation;
    bd.gravityScale = def_.gravityScale;
    bd.linearDamping = def_.linearDamping;
    bd.angularDamping = def_.angularDamping;
    bd.bullet = def_.bullet;
    bd.enabled = isActiveAndEnabled();
    bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->native()->CreateBody(&bd);
    syncedVersion = gameObject().transformVersion();
    applyMass();
    return body_;
}

void Rigidbody2D::destroyBody() {
    if (!body_) return;
    // Colliders holding fixtures on this body let go first, so none keeps a dangling fixture.
    // A collider removes all of its fixtures at once (a polygon of several parts has more than
    // one), so the walk starts over from the head each time instead of following a fixture that
    // may just have gone.
    while (b2Fixture* f = body_->GetFixtureList()) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (c && c->hasFixtures()) {
            c->destroyFixtures();
        } else {
            body_->DestroyFixture(f); // not a collider's (cannot happen): never loop on it
        }
    }
    if (world_) world_->native()->DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::onActiveChanged(bool active) {
    if (body_) body_->SetEnabled(active && enabled());
    if (world_) world_->markDirty();
}

void Rigidbody2D::onDestroy() {
    destroyBody();
    if (world_) world_->remove(this);
    world_ = nullptr;
}

void Rigidbody2D::applyMass() {
    if (!body_ || def_.type != BodyType::Dynamic || def_.mass <= 0) return;
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0) {
        float k = def_.mass / md.mass;
        md.mass = def_.mass;
        md.I *= k;
    } else {
        md.mass = def_.mass;
        md.center.SetZero();
        md.I = def_.mass * 0.1f;
    }
    body_->SetMassData(&md);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    auto v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (b2Body* b = const_cast<Rigidbody2D*>(this)->ensureBody()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float dps) {
    if (b2Body* b = ensureBody()) b->SetAngularVelocity(dps * kDegToRad);
}

void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
    b2Body* b = ensureBody();
    if (!b) return;
    if (mode == ForceMode::Impulse)
        b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else
        b->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    b2Body* b = ensureBody();
    if (!b) return;
    if (mode == ForceMode::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

void Rigidbody2D::setBodyType(BodyType t) {
    def_.type = t;
    if (body_) {
        body_->SetType(toB2(t));
        applyMass();
    }
}

void Rigidbody2D::setFreezeRotation(bool on) {
    def_.freezeRotation = on;
    if (body_) {
        body_->SetFixedRotation(on);
        applyMass(); // SetFixedRotation resets the mass data
    }
}

void Rigidbody2D::setGravityScale(float g) {
    def_.gravityScale = g;
    if (body_) body_->SetGravityScale(g);
}

float Rigidbody2D::mass() const {
    return body_ ? body_->GetMass() : def_.mass;
}

void Rigidbody2D::setMass(float m) {
    def_.mass = m;
    applyMass();
}

void Rigidbody2D::pullTransform() {
    if (!body_) return;
    bool want = isActiveAndEnabled();
    if (body_->IsEnabled() != want) body_->SetEnabled(want);
    if (gameObject().transformVersion() == syncedVersion) return;
    Vec3 p = transform().position();
    body_->SetTransform({p.x, p.y}, transform().rotation() * kDegToRad);
    syncedVersion = gameObject().transformVersion();
}

void Rigidbody2D::pushTransform() {
    if (!body_ || !body_->IsEnabled() || def_.type == BodyType::Static) return;
    if (def_.type == BodyType::Kinematic) {
        auto v = body_->GetLinearVelocity();
        if (v.x == 0 && v.y == 0 && body_->GetAngularVelocity() == 0) return;
    }
    const b2Vec2& p = body_->GetPosition();
    Transform& t = transform();
    PhysicsWriteScope physicsWrite; // a write-back moves the object, it does not reshape it
    Vec3 cur = t.position();
    if (!def_.freezeRotation || body_->GetAngularVelocity() != 0)
        t.setPositionAndRotation({p.x, p.y, cur.z}, body_->GetAngle() * kRadToDeg);
    else
        t.setPosition({p.x, p.y, cur.z});
    syncedVersion = gameObject().transformVersion();
}

void Rigidbody2D::beginStep() {
    stepFrom_ = transform().position().xy();
}

void Rigidbody2D::endStep() {
    stepTo_ = transform().position().xy();
    steppedVersion_ = gameObject().transformVersion();
}

void Rigidbody2D::placeDrawShift(float fraction) {
    // Moved by code since the step: it is drawn where it was put.
    if (!def_.interpolate || gameObject().transformVersion() != steppedVersion_) return;
    gameObject().setDrawShift((stepFrom_ - stepTo_) * (1.0f - fraction));
}

namespace {
// A fixture whose collider went away or was switched off since the last sync still has its
// Box2D contacts until the next one; a query must not see them.
const Collider2D* liveCollider(b2Fixture* f) {
    auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
    if (!c || !c->lifeToken()->alive || !c->isActiveAndEnabled()) return nullptr;
    const Rigidbody2D* rb = c->attachedRigidbody();
    return !rb || rb->isActiveAndEnabled() ? c : nullptr;
}
} // namespace

bool Rigidbody2D::isTouching(const ContactFilter2D& filter) const {
    if (!body_ || !lifeToken()->alive || !isActiveAndEnabled()) return false;
    for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        bool mineIsA = c->GetFixtureA()->GetBody() == body_;
        b2Fixture* mine = mineIsA ? c->GetFixtureA() : c->GetFixtureB();
        b2Fixture* other = mineIsA ? c->GetFixtureB() : c->GetFixtureA();
        const Collider2D* myCollider = liveCollider(mine);
        const Collider2D* otherCollider = liveCollider(other);
        if (!myCollider || !otherCollider) continue;
        // Layers as they are now: an object moved to a layer that no longer collides is not
        // touching, although its fixtures change only at the next sync.
        int myLayer = myCollider->gameObject().layer();
        int otherLayer = otherCollider->gameObject().layer();
        if (!Layers::collides(myLayer, otherLayer)) continue;
        if (!filter.useTriggers && (mine->IsSensor() || other->IsSensor())) continue;
        if (filter.useLayerMask && !(filter.layerMask & (1u << otherLayer))) continue;
        if (filter.useNormalAngle) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            b2Vec2 n = mineIsA ? -wm.normal : wm.normal; // towards this body
            float ang = std::atan2(n.y, n.x) * kRadToDeg;
            if (ang < 0) ang += 360;
            if (ang < filter.minNormalAngle || ang > filter.maxNormalAngle) continue;
        }
        return true;
    }
    return false;
}

} // namespace eng
