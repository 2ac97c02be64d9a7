// Colliders: a box, convex polygons or a circle in the object's local space. A collider belongs to
// the nearest Rigidbody2D on its object or its ancestors; without one it is static. Triggers are
// sensors: they report contacts (onTriggerEnter/Stay) and push nothing.
//
// Both objects of a contact hear of it, one after the other. The one whose collider has the
// higher contact priority hears first; on a tie, the collider made first. This matters when the
// first handler changes what the second one tests: a projectile (priority 1) that ends at the
// first enemy it meets must see that enemy as it was when they met, before the enemy's own
// handler has knocked it out and retagged it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

class b2Body;
class b2Fixture;

namespace eng {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    void awake() override;
    void onActiveChanged(bool active) override;
    void onDestroy() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return restitution_; }
    void setBounciness(float r);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    /// Which side of a contact hears of it first (see above); 0 by default.
    int contactPriority() const { return contactPriority_; }
    void setContactPriority(int priority) { contactPriority_ = priority; }

    /// World-space bounding box of the shape, from the object's current transform. Kept until
    /// the object's transform (or an ancestor's) or the shape changes: game code asks for the
    /// same boxes many times a frame.
    Bounds bounds() const;
    Rigidbody2D* attachedRigidbody() const;
    uint64_t id() const { return id_; }

protected:
    /// Convex outlines in local space (before offset), counter-clockwise or not.
    virtual std::vector<std::vector<Vec2>> localOutlines() const = 0;
    /// Calls `visit(context, p)` for every point of localOutlines(), in the same order, without
    /// making the outlines (bounds() asks many times a frame).
    using PointVisitor = void (*)(void* context, Vec2 p);
    virtual void visitOutlinePoints(PointVisitor visit, void* context) const;
    virtual bool isCircle() const { return false; }
    virtual float circleRadius() const { return 0; }
    void shapeChanged() {
        shapeVersion_++;
        bumpPhysicsInputEpoch();
    }

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    Bounds measureBounds() const;
    /// Creates, re-creates or removes the fixtures so they match the object's state.
    void sync();
    void destroyFixtures();
    bool hasFixtures() const { return !fixtures_.empty(); }
    PhysicsWorld* world() const;
    Affine relativeMatrix(b2Body* body) const;
    bool trigger_ = false;
    float friction_ = 0.0f;
    float restitution_ = 0.0f;
    Vec2 offset_{};
    int contactPriority_ = 0;
    uint64_t id_;
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownStatic_ = nullptr; // when no Rigidbody2D owns the collider
    b2Body* fixtureBody_ = nullptr;
    Affine builtRelative_{};
    int builtLayer_ = -1;
    bool builtTrigger_ = false;
    uint64_t shapeVersion_ = 0, builtShapeVersion_ = ~0ull;
    uint64_t builtChainKey_ = 0;
    uint64_t builtChainVersion_ = ~0ull; // the object's chainShapeVersion() at the last sync
    uint64_t staticPlacedVersion_ = ~0ull;
    // bounds() as last measured, and the transform and shape versions it was measured at.
    mutable Bounds measuredBounds_{};
    mutable uint64_t measuredTransformVersion_ = ~0ull, measuredShapeVersion_ = ~0ull;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}, Vec2 offset = {}) : size_(size) {
        setOffset(offset);
    }
    const char* typeName() const override { return "BoxCollider2D"; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) {
        size_ = s;
        shapeChanged();
    }

protected:
    std::vector<std::vector<Vec2>> localOutlines() const override;
    void visitOutlinePoints(PointVisitor visit, void* context) const override;

private:
    Vec2 size_;
};

class PolygonCollider2D : public Collider2D {
public:
    /// Each path must be convex with at most 8 points.
    explicit PolygonCollider2D(std::vector<std::vector<Vec2>> paths = {})
        : paths_(std::move(paths)) {}
    const char* typeName() const override { return "PolygonCollider2D"; }
    const std::vector<std::vector<Vec2>>& paths() const { return paths_; }
    void setPaths(std::vector<std::vector<Vec2>> p) {
        paths_ = std::move(p);
        shapeChanged();
    }

protected:
    std::vector<std::vector<Vec2>> localOutlines() const override { return paths_; }
    void visitOutlinePoints(PointVisitor visit, void* context) const override {
        for (const auto& path : paths_)
            for (Vec2 p : path)
                visit(context, p);
    }

private:
    std::vector<std::vector<Vec2>> paths_;
};

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {}) : radius_(radius) {
        setOffset(offset);
    }
    const char* typeName() const override { return "CircleCollider2D"; }
    float radius() const { return radius_; }

protected:
    std::vector<std::vector<Vec2>> localOutlines() const override;
    bool isCircle() const override { return true; }
    float circleRadius() const override { return radius_; }

private:
    float radius_;
};

} // namespace eng
