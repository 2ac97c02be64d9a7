// A UI subtree switched and faded as one.
#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Fades and switches a whole UI subtree: `alpha` multiplies every colour below it,
/// `interactable` false disables the buttons and fields below it, `blocksRaycasts` false lets
/// pointer presses pass through it.
class CanvasGroup : public Component {
public:
    const char* typeName() const override { return "CanvasGroup"; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace eng
