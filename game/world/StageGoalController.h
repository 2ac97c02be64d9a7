// The goal gate's own behaviour: only a diagnostic line per contact. Reaching the goal is the
// party leader's business (its contact with the tag "GoalGate").
#pragma once

#include "engine/core/Component.h"

class StageGoalController : public eng::Behaviour {
public:
    const char* typeName() const override { return "StageGoalController"; }

    /// Logs "tag:<other's tag>:<name of other's layer>".
    void onTriggerEnter(eng::GameObject& other) override;
};
