// The look of an on-screen play button (jump or attack): a half-transparent hint on the first map
// of a run, invisible (but still pressable) on later maps, and a little fainter with every press,
// whether the press came from the button or from its key.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace eng {
class Image;
}

class GamePlayButtonController : public eng::Behaviour {
public:
    enum keytype : int32_t { N = 0, M = 1 };

    /// How much each press fades the button.
    static constexpr float PRESS_FADE = 0.1f;
    /// The hint's opacity on the first map before play starts.
    static constexpr float HINT_ALPHA = 0.4f;

    const char* typeName() const override { return "GamePlayButtonController"; }

    /// Set in the scene: N the jump button, M the attack button.
    keytype key = N;
    /// Working copy of the button's colour.
    eng::Color color;

    /// Sets the hint or the invisible look.
    void start() override;
    /// The button's key went down: the same fade as a press.
    void update() override;

    /// The button's handler: fades the button and its icon by PRESS_FADE (no lower bound).
    void onButtonPressed();

private:
    eng::Image* image() const;
    eng::Image* childImage() const;
};
