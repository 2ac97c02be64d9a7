// An attack object: launched by a character's special attack, it flies to the right on its own
// and knocks out the enemies and obstacles its trigger area touches (the enemy reacts to the
// "AttackCollider" tag), and ends after a set distance. This base glides at a constant speed,
// untouched by physics; subclasses change its numbers, grow it, or throw it on a physics arc.
#pragma once

#include "engine/core/Component.h"

class MoveAttackParentController : public eng::Behaviour {
public:
    const char* typeName() const override { return "MoveAttackParentController"; }

    /// The object's x at creation.
    float defposx = 0;
    /// The object ends once it is more than this many units right of defposx.
    float movedistance = 0;
    /// Units per second to the right (gliding kinds), or the horizontal impulse (thrown kinds).
    float movespeed = 0;
    /// Growth of the local scale x and y per second (growing kinds).
    float scalespeed = 0;

    /// Start x, distance 10, 3.5 times the run's speed.
    void awake() override;
    /// setMove, then checkDistance.
    void update() override;

protected:
    /// Glides right by movespeed x frame time.
    virtual void setMove();
    /// Destroys the object once it is past its distance.
    virtual void checkDistance();

    /// Sticks the object in `target`: it becomes the target's child and goes inert (its own
    /// body stops simulating, so it rides along, and it touches nothing more), until it goes
    /// with the target when that is destroyed.
    void stickInto(eng::GameObject& target);
};
