/*
 * Keeps a collider's Box2D fixtures in step with its game object. `sync` compares version
 * counters, layer and trigger flag with those the fixtures were built from, and rebuilds only when
 * the shape or its place relative to the body differs. Fixtures sit on the body of the nearest
 * living Rigidbody2D at or above the object or, without one, on a static body the collider owns.
 * Teardown needs the cached world pointer, so fixtures go first, then the own body, and the
 * pointer is cleared last.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace eng {

namespace {
// Only counts up, so an id is not given out again after its collider is gone.
uint64_t g_nextColliderId = 1;

// The tolerance is absolute for each entry: rounding noise of 0.00005 counts as equal, a shift of
// 0.001 does not.
bool nearlyEqual(const Affine& x, const Affine& y) {
    constexpr float e = 1e-4f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}

// Convex hull (monotone chain) with Box2D's weld distance, so that b2PolygonShape::Set never
// meets a degenerate outline (it would abort).
std::vector<Vec2> hull(std::vector<Vec2> pts) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> unique;
    for (Vec2 p : pts) {
        bool dup = false;
        for (Vec2 q : unique)
            if ((p - q).length() < weld) dup = true;
        if (!dup) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    // Both passes below rely on this order: left to right, ties from bottom to top.
    std::sort(unique.begin(), unique.end(),
              [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::vector<Vec2> h(unique.size() * 2);
    size_t k = 0;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return Vec2::cross(a - o, b - o); };
    for (size_t i = 0; i < unique.size(); ++i) {
        // Drops the last point while it makes a right turn or lies on a straight line, which
        // leaves a counterclockwise outline. For (0,0), (1,0), (2,0) the cross product is 0, so
        // (1,0) goes.
        while (k >= 2 && cross(h[k - 2], h[k - 1], unique[i]) <= 1e-7f)
            --k;
        h[k++] = unique[i];
    }
    // Walks back for the upper side; `t` stops the removal from eating into the finished lower
    // side.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], unique[i - 1]) <= 1e-7f)
            --k;
        h[k++] = unique[i - 1];
    }
    // The walk ends on its starting point, so that repeated entry is cut: a square leaves 5
    // entries and keeps 4.
    h.resize(k > 0 ? k - 1 : 0);
    if (h.size() < 3 || h.size() > size_t(b2_maxPolygonVertices)) return {};
    float area = 0;
    for (size_t i = 0; i < h.size(); ++i)
        area += Vec2::cross(h[i], h[(i + 1) % h.size()]);
    // Twice the area comes from the sum of cross products. A 0.003 by 0.003 square has 9e-6 and is
    // dropped.
    if (area * 0.5f < 1e-5f) return {};
    return h;
}
// Identifies the chain of objects from a collider up to the root and every local change made to
// them other than physics write-backs: while it stays the same, the shape relative to its body
// does too.
uint64_t chainKey(const GameObject& o) {
    uint64_t k = 1469598103934665603ull;
    for (const GameObject* p = &o; p; p = p->parent()) {
        // Multiplying after each step makes the order of objects count, so the same objects nested
        // differently give another key, barring a collision.
        k = (k ^ reinterpret_cast<uintptr_t>(p)) * 1099511628211ull;
        k = (k ^ p->shapeVersion()) * 1099511628211ull;
    }
    return k;
}
} // namespace

Collider2D::Collider2D() : id_(g_nextColliderId++) {
    markPhysicsInput();
}

// Covers a collider that goes without `onDestroy`; after that call the pointers are null and
// nothing is released twice. Fixtures go before the body because destroying a body frees its
// fixtures and would leave `fixtures_` dangling.
Collider2D::~Collider2D() {
    destroyFixtures();
    if (ownStatic_ && world_) world_->native()->DestroyBody(ownStatic_);
    ownStatic_ = nullptr;
    if (world_) world_->remove(this);
}

// Before `awake` there is no cached pointer, so the scene is asked; an object outside a scene
// gives null.
PhysicsWorld* Collider2D::world() const {
    if (world_) return world_;
    Scene* s = gameObject().scene();
    return s ? &s->physics() : nullptr;
}

void Collider2D::awake() {
    world_ = world();
    if (world_) world_->add(this);
    sync();
}

// Only marks the world; the fixtures stay as they are until the next `sync`.
void Collider2D::onActiveChanged(bool) {
    if (world_) world_->markDirty();
}

// Clearing `world_` at the end makes any later `sync` return at once and leaves the destructor
// nothing to release.
void Collider2D::onDestroy() {
    destroyFixtures();
    if (ownStatic_ && world_) world_->native()->DestroyBody(ownStatic_);
    ownStatic_ = nullptr;
    if (world_) world_->remove(this);
    world_ = nullptr;
}

void Collider2D::setTrigger(bool t) {
    trigger_ = t;
    shapeChanged();
    if (world_) world_->markDirty();
}
// `sync` keeps no built copy of friction, bounciness or offset to compare, so these setters depend
// on `shapeChanged` to have the new value noticed.
void Collider2D::setFriction(float f) {
    friction_ = f;
    shapeChanged();
}
void Collider2D::setBounciness(float r) {
    restitution_ = r;
    shapeChanged();
}
void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

// The search starts at the collider's own object and the nearest wins; a rigid body that is no
// longer alive is passed over and the search goes on upward.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* rb = o->getComponent<Rigidbody2D>())
            if (rb->lifeToken()->alive) return rb;
    }
    return nullptr;
}

// The body's frame has no scale, so the object's scale stays in the result and goes into the
// fixture's points. With the body at (2,0) and the object at (3,0) scaled by 2, the local point
// (0.5,0) lands at (2,0).
Affine Collider2D::relativeMatrix(b2Body* body) const {
    const b2Transform& bt = body->GetTransform();
    Affine frame = Affine::trs({bt.p.x, bt.p.y}, bt.q.GetAngle() * kRadToDeg, {1, 1});
    return frame.inverse() * transform().worldMatrix();
}

// Measures again only when the object's placement or the shape's version has moved on since the
// last call.
Bounds Collider2D::bounds() const {
    const uint64_t placed = gameObject().transformVersion();
    if (placed == measuredTransformVersion_ && shapeVersion_ == measuredShapeVersion_)
        return measuredBounds_;
    measuredBounds_ = measureBounds();
    measuredTransformVersion_ = placed;
    measuredShapeVersion_ = shapeVersion_;
    return measuredBounds_;
}

Bounds Collider2D::measureBounds() const {
    Affine m = transform().worldMatrix();
    // Starts inside out so that the first point sets both corners; if no point comes, it stays
    // that way and is caught below.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    if (isCircle()) {
        Vec2 c = m.apply(offset_);
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        // A circle cannot become an ellipse here, so the larger axis scale counts: radius 1 scaled
        // by (2,3) gives 3. `sync` uses the same rule for the fixture.
        float r = circleRadius() * std::max(sx, sy);
        return {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
    }
    struct Grow {
        const Affine& m;
        Vec2 offset;
        Bounds& b;
    } grow{m, offset_, b};
    // The lambda captures nothing; its state reaches it through the context pointer to `grow`.
    visitOutlinePoints(
        [](void* context, Vec2 p) {
            Grow& g = *static_cast<Grow*>(context);
            Vec2 w = g.m.apply(p + g.offset);
            g.b.min = {std::min(g.b.min.x, w.x), std::min(g.b.min.y, w.y)};
            g.b.max = {std::max(g.b.max.x, w.x), std::max(g.b.max.y, w.y)};
        },
        &grow);
    if (b.min.x > b.max.x) {
        Vec3 p = transform().position();
        return {{p.x, p.y}, {p.x, p.y}};
    }
    return b;
}

void Collider2D::destroyFixtures() {
    if (fixtureBody_ && world_) {
        for (b2Fixture* f : fixtures_)
            fixtureBody_->DestroyFixture(f);
        // The body has lost shapes, so its rigid body applies its mass anew. The collider's own
        // static body is made without user data and is left out.
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(fixtureBody_->GetUserData().pointer))
            if (fixtureBody_ != ownStatic_) rb->applyMass();
    }
    fixtures_.clear();
    fixtureBody_ = nullptr;
}

// Runs from cheap checks to costly ones: versions, then the chain key, then the relative matrix,
// and only then a rebuild. Without a world it does nothing.
void Collider2D::sync() {
    if (!world_) return;
    bool want = lifeToken()->alive && hasAwoken() && isActiveAndEnabled();
    if (!want) {
        destroyFixtures();
        // The body is kept but disabled, so that it can be used again when the collider becomes
        // active.
        if (ownStatic_) ownStatic_->SetEnabled(false);
        return;
    }
    // Nothing about the collider or the chain of objects above it changed since its fixtures were
    // made (physics write-backs do not count): they still fit, without measuring anything.
    int layer = gameObject().layer();
    const uint64_t chainVersion = gameObject().chainShapeVersion();
    if (!fixtures_.empty() && chainVersion == builtChainVersion_ && layer == builtLayer_ &&
        trigger_ == builtTrigger_ && shapeVersion_ == builtShapeVersion_)
        return;
    // The chain's version also moves for changes the chain's key does not see (a new parent
    // that is the old one): the key decides, as it always did.
    uint64_t key = chainKey(gameObject());
    // Stored even if the key turns out equal, so that the next call can leave at the first check.
    builtChainVersion_ = chainVersion;
    if (!fixtures_.empty() && key == builtChainKey_ && layer == builtLayer_ &&
        trigger_ == builtTrigger_ && shapeVersion_ == builtShapeVersion_)
        return;

    b2Body* target = nullptr;
    if (Rigidbody2D* rb = attachedRigidbody()) {
        target = rb->ensureBody();
        // A rigid body has taken over. Fixtures may still sit on the own body, so they are
        // released before it is destroyed.
        if (ownStatic_) {
            destroyFixtures();
            world_->native()->DestroyBody(ownStatic_);
            ownStatic_ = nullptr;
        }
    } else if (!ownStatic_ || staticPlacedVersion_ != gameObject().transformVersion()) {
        Vec3 p = transform().position();
        float ang = transform().rotation() * kDegToRad;
        staticPlacedVersion_ = gameObject().transformVersion();
        if (!ownStatic_) {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position.Set(p.x, p.y);
            bd.angle = ang;
            ownStatic_ = world_->native()->CreateBody(&bd);
        } else {
            const b2Transform& t = ownStatic_->GetTransform();
            // Setting a transform makes Box2D update the body's fixtures, so differences within
            // rounding are left alone.
            if (std::fabs(t.p.x - p.x) > 1e-5f || std::fabs(t.p.y - p.y) > 1e-5f ||
                std::fabs(t.q.GetAngle() - ang) > 1e-6f)
                ownStatic_->SetTransform({p.x, p.y}, ang);
        }
        ownStatic_->SetEnabled(true);
        target = ownStatic_;
    } else {
        if (!ownStatic_->IsEnabled()) ownStatic_->SetEnabled(true);
        target = ownStatic_;
    }
    if (!target) return;

    bool sameSetup = !fixtures_.empty() && fixtureBody_ == target && layer == builtLayer_ &&
                     trigger_ == builtTrigger_ && shapeVersion_ == builtShapeVersion_;
    // Must follow the placement above, since it measures against the body's current transform.
    Affine rel = relativeMatrix(target);
    builtChainKey_ = key;
    // Moving a collider without a rigid body takes its static body along, so the relative matrix
    // stays the same and the fixtures are kept although the chain key changed.
    if (sameSetup && nearlyEqual(rel, builtRelative_)) return;

    destroyFixtures();
    b2FixtureDef fd;
    // With zero density a trigger adds no mass to its body; solid shapes add mass in proportion to
    // their area.
    fd.density = trigger_ ? 0.0f : 1.0f;
    fd.friction = friction_;
    fd.restitution = restitution_;
    fd.isSensor = trigger_;
    // Each layer is one bit of 16: layer 3 gives 8, and layers from 16 up would have no bit.
    fd.filter.categoryBits = uint16_t(1u << layer);
    fd.filter.maskBits = Layers::collisionMask(layer);
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);

    if (isCircle()) {
        b2CircleShape cs;
        Vec2 c = rel.apply(offset_);
        float sx = std::sqrt(rel.a * rel.a + rel.b * rel.b),
              sy = std::sqrt(rel.c * rel.c + rel.d * rel.d);
        cs.m_p.Set(c.x, c.y);
        // The lower limit keeps the radius positive when the scale is zero.
        cs.m_radius = std::max(circleRadius() * std::max(sx, sy), 0.001f);
        fd.shape = &cs;
        fixtures_.push_back(target->CreateFixture(&fd));
    } else {
        // Each outline becomes one convex fixture, with any dents filled by `hull`, which also
        // restores counterclockwise order when a negative scale has mirrored the points.
        for (auto& path : localOutlines()) {
            std::vector<Vec2> pts;
            for (Vec2 p : path)
                pts.push_back(rel.apply(p + offset_));
            std::vector<Vec2> h = hull(pts);
            if (h.empty()) continue; // collapsed (zero scale) or invalid: no fixture for now
            std::vector<b2Vec2> bv;
            for (Vec2 p : h)
                bv.push_back({p.x, p.y});
            b2PolygonShape ps;
            ps.Set(bv.data(), int32(bv.size()));
            fd.shape = &ps;
            // Box2D copies the shape, so the local `ps` may go out of scope.
            fixtures_.push_back(target->CreateFixture(&fd));
        }
    }
    // If all outlines collapsed, `fixtures_` is still empty, and since the early exits require
    // fixtures, the next call tries again.
    fixtureBody_ = target;
    builtRelative_ = rel;
    builtLayer_ = layer;
    builtTrigger_ = trigger_;
    builtShapeVersion_ = shapeVersion_;
    if (target != ownStatic_)
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(target->GetUserData().pointer))
            rb->applyMass();
}

// Half extents around the origin, counterclockwise: size (2,1) gives corners at x = ±1 and y =
// ±0.5.
std::vector<std::vector<Vec2>> BoxCollider2D::localOutlines() const {
    Vec2 h = size_ * 0.5f;
    return {{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}};
}

void Collider2D::visitOutlinePoints(PointVisitor visit, void* context) const {
    for (const auto& path : localOutlines())
        for (Vec2 p : path)
            visit(context, p);
}

// Visits the same corners as `localOutlines` without building vectors. The two must agree, or the
// bounds no longer match the fixtures.
void BoxCollider2D::visitOutlinePoints(PointVisitor visit, void* context) const {
    Vec2 h = size_ * 0.5f;
    for (Vec2 p : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        visit(context, p);
}

std::vector<std::vector<Vec2>> CircleCollider2D::localOutlines() const {
    // Used for bounds only.
    return {{{-radius_, -radius_}, {radius_, -radius_}, {radius_, radius_}, {-radius_, radius_}}};
}

} // namespace eng
