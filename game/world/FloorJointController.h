// The seam picture at a floor segment's right end ("FloorJoint", a child of the segment): shown
// while the next segment of the chain continues from this one end to end (the warm-up and
// magical mode lay them so), hidden at a cliff. Two rounded block ends side by side would
// otherwise show a dark slot between them that reads as a gap. Only what is drawn changes.
#pragma once

#include "engine/core/Component.h"

class FloorJointController : public eng::Behaviour {
public:
    const char* typeName() const override { return "FloorJointController"; }

    /// How close the next segment's left end must be (units, across and up or down).
    static constexpr float kJoinedGap = 0.05f;
    static constexpr float kJoinedStep = 0.1f;

    /// Set in the template: the segment whose right end this seam sits at.
    eng::Ref<eng::GameObject> segment;

    /// Shows or hides the seam for where the segments lie now (they move in magical mode).
    void lateUpdate() override;
};
