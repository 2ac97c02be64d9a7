// A 2D physics body on an object. Dynamic bodies move the object after every physics step;
// kinematic and static ones follow the object's transform. Colliders on the same object or its
// descendants (without a body of their own) become part of this body.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace eng {

class PhysicsWorld;

struct Rigidbody2DDef {
    BodyType type = BodyType::Dynamic;
    /// Mass in game units; 0 = from collider areas at density 1.
    float mass = 1;
    float gravityScale = 1;
    bool freezeRotation = false;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    /// Continuous collision for fast movers.
    bool bullet = false;
    /// Drawn between its last two physics steps, so it moves evenly on screens whose frames do
    /// not fall on steps (drawing only; see GameObject::setDrawShift).
    bool interpolate = true;
};

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(Rigidbody2DDef def = {});
    ~Rigidbody2D() override;
    const char* typeName() const override { return "Rigidbody2D"; }

    void awake() override;
    void onActiveChanged(bool active) override;
    void onDestroy() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    void addForce(Vec2 f, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    BodyType bodyType() const { return def_.type; }
    void setBodyType(BodyType t);
    bool freezeRotation() const { return def_.freezeRotation; }
    void setFreezeRotation(bool on);
    float gravityScale() const { return def_.gravityScale; }
    void setGravityScale(float g);
    float mass() const;
    void setMass(float m);

    /// Whether the body touches anything (non-trigger unless the filter says so) through `filter`:
    /// the contacts of the last physics step, less those whose collider, body or object has been
    /// switched off or destroyed since. Changes nothing (see PhysicsWorld: no query syncs).
    bool isTouching(const ContactFilter2D& filter) const;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    b2Body* body() const { return body_; }
    b2Body* ensureBody();
    void destroyBody();
    void applyMass();
    void pullTransform(); // object -> body when the object moved by code
    void pushTransform(); // body -> object after a step
    void beginStep();     // remembers where the step starts, after the sync
    void endStep();       // and where it ended, after the write-back
    /// Draws the object `fraction` (0..1) of the way from the last step's start to its end.
    void placeDrawShift(float fraction);
    uint64_t syncedVersion = ~0ull;

    PhysicsWorld* world() const;
    Rigidbody2DDef def_;
    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Vec2 stepFrom_{}, stepTo_{};
    uint64_t steppedVersion_ = ~0ull; // the object's transform version when the step ended
};

} // namespace eng
