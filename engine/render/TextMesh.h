// Text in the world (characters' name plates): a line or a few of text at the object's
// position, sized in world units, in a sorting layer like any renderer. House style: white with
// a dark outline.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

#include <string>

namespace eng {

class TextMesh : public Renderer {
public:
    TextMesh() = default;
    explicit TextMesh(std::string t) : text(std::move(t)) {}
    const char* typeName() const override { return "TextMesh"; }

    std::string text;
    /// Em size in world units.
    float characterSize = 0.5f;
    Color color{1, 1, 1, 1};
    /// Outline thickness as a fraction of the em size; 0 = none.
    float outline = 0.12f;
    Color outlineColor = kTextOutlineColor;
    bool bold = true;
    /// Which point of the text sits at the object's origin.
    TextAlign align = TextAlign::Center;
    TextVAlign verticalAlign = TextVAlign::Middle;

    void draw(DrawList& list) override;
};

} // namespace eng
