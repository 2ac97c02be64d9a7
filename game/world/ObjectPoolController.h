// Prepares the hit effects of a run: on its first frame it builds each effect template once, far
// outside the view, and destroys the copy at once, so that the first real knock-out does not pay
// for building its effect's pictures. No copy survives; effects used in play are made afresh by
// name.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {
struct Template;
}

class ObjectPoolController : public eng::Behaviour {
public:
    /// Positions of the attack and the stomp hit effect in `objects`; the same numbers as
    /// EnemyController::EFFECT_SLASHBLUE1 and EFFECT_HITPINK1.
    static inline int SLASH_BLUE_1 = 0;
    static inline int HIT_PINK_1 = 1;

    const char* typeName() const override { return "ObjectPoolController"; }

    /// Set in the scene: the effect templates, in the order SLASH_BLUE_1, HIT_PINK_1.
    std::vector<const eng::Template*> objects;

    /// Builds and destroys one copy of each template in `objects`, in order.
    void start() override;
};
