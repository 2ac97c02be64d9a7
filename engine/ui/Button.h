// A pressable UI element. A press fires when the pointer is released over the button it went
// down on, or at once for a fireOnPress button (a drag that turns into scrolling cancels it). While
// held the button shows a pressed look (its graphic darkens and shrinks a little); while not
// interactable it shows greyed and ignores presses and taps.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiGraphic.h"

#include <functional>
#include <vector>

namespace eng {

class Button : public Component {
public:
    const char* typeName() const override { return "Button"; }

    /// The button's own switch (canvas groups above it can also switch it off).
    bool interactable = true;
    /// Press handlers, called in order.
    std::vector<std::function<void()>> onClick;
    void addListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }

    /// The graphic that shows the pressed and disabled looks; none: the first UiGraphic on the
    /// button's object.
    Ref<UiGraphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.82f, 1};
    Color disabledColor{0.55f, 0.55f, 0.58f, 0.75f};
    /// Size of the button and its children while held.
    float pressedScale = 0.94f;
    /// Fire the moment the pointer goes down on the button instead of on release over it (game
    /// controls such as a jump button, which must act in the frame the touch arrives). Such a
    /// press never turns into a scroll drag.
    bool fireOnPress = false;

    // ---- A pad's focus (see UiSystem) ----
    /// Whether the d-pad's focus can land here. Off for game controls that have pad buttons of
    /// their own (jump, attack, pause), so a pad's A in a run stays the jump.
    bool navigable = true;
    /// Where a pad player's focus starts on the screen (its main action); without one, the
    /// first button in reading order.
    bool defaultFocus = false;
    /// A d-pad direction (Up, Down, Left, Right) pressed while this button has the focus: true
    /// when the button used it itself (the focus stays), false to move the focus that way.
    std::function<bool(PadButton)> onNavigate;

    /// Its own switch and every enclosing canvas group's.
    bool isInteractable() const;
    /// Runs the press handlers (what a tap does). Does nothing when not interactable.
    bool press();

    /// The graphic the looks apply to.
    UiGraphic* graphic() const;
    /// The colour the graphic is multiplied by now.
    Color stateColor() const;
    bool isHeld() const { return held_; }
    // UI system internals.
    void setHeld(bool held) { held_ = held; }

private:
    bool held_ = false;
};

} // namespace eng
