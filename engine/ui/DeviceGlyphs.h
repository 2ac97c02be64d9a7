// Which hint a control shows: its key's cap for a keyboard (or touch) player, its pad button's
// glyph while the player's last input came from a game pad. Sits on the control itself (its
// hints are children, and a hidden object gets no frames), switching when the device changes.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class DeviceGlyphs : public Component {
public:
    const char* typeName() const override { return "DeviceGlyphs"; }

    /// Shown unless a pad is in use (none: nothing shown then, as on a phone).
    Ref<GameObject> keyLook;
    /// Shown while a pad is in use.
    Ref<GameObject> padLook;
    /// When above 0, the height of the control's own rectangle with each look (a card that
    /// holds a line for the keys, or none on a phone, and a row of pad glyphs).
    float keyHeight = 0;
    float padHeight = 0;

    void start() override;
    void update() override;

private:
    void apply(bool pad);
    int shown_ = -1; // -1: not yet, 0: keys, 1: pad
};

} // namespace eng
