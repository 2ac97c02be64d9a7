// A UI picture or panel. With a sprite it shows the picture fitted into its rectangle; without
// one it is a panel: a rounded rectangle in its colour (optionally blending to another colour
// at the bottom), with an optional border and soft shadow. Swapping `sprite` is how switches
// change their look.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/UiGraphic.h"

#include <optional>

namespace eng {

class Image : public UiGraphic {
public:
    Image() = default;
    explicit Image(SpriteRef s) : sprite(std::move(s)) {}
    const char* typeName() const override { return "Image"; }

    /// The picture; none: the element is a panel.
    SpriteRef sprite;
    /// Keep the picture's proportions (it is fitted inside the rectangle and centred).
    bool preserveAspect = true;

    // The panel's look (no sprite).
    float cornerRadius = 0;
    /// Colour at the bottom edge; the top edge has `color`.
    std::optional<Color> gradientBottom;
    float borderWidth = 0;
    Color borderColor{1, 1, 1, 0.9f};
    /// Shadow spread in canvas pixels; 0 = none. Offset moves it (down-right is positive).
    float shadowSize = 0;
    Vec2 shadowOffset{0, 8};
    Color shadowColor{0.02f, 0.02f, 0.08f, 0.35f};

    void drawUi(UiPainter& painter) override;
};

} // namespace eng
