// A UI text label: UTF-8 text (Japanese included) in one of the house sizes, aligned in its
// rectangle, optionally wrapped and shrunk to fit. The default look is the house style for
// text over the world: white with a dark outline; labels on light panels turn the outline off
// and take a dark colour.
#pragma once

#include "engine/render/Text.h"
#include "engine/ui/UiGraphic.h"

#include <string>

namespace eng {

class Label : public UiGraphic {
public:
    Label() { raycastTarget = false; }
    explicit Label(std::string t) : Label() { text = std::move(t); }
    const char* typeName() const override { return "Label"; }

    std::string text;
    /// Em size in canvas pixels (see TextSize).
    float fontSize = TextSize::Body;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVAlign verticalAlign = TextVAlign::Middle;
    /// Outline thickness in canvas pixels; 0 = none.
    float outlineWidth = 3;
    Color outlineColor = kTextOutlineColor;
    /// Break lines to the rectangle's width.
    bool wrap = false;
    /// Scale the text down (to minShrink of its size at most) when it does not fit the rectangle.
    bool shrinkToFit = false;
    float minShrink = 0.5f;
    /// When the text is still too wide at its smallest, cut it and end it with "…" rather than
    /// let it run into its neighbours (a name, never a number).
    bool ellipsis = false;
    float lineSpacing = 1;

    void drawUi(UiPainter& painter) override;

    /// The style the label draws with.
    TextStyle style() const;
    /// The text as drawn in `rect`: shrunk and cut as the switches above say.
    const TextBlock& fitted(Rect rect, float pixelScale) const;
};

} // namespace eng
