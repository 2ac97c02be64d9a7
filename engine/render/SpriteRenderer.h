// Shows a picture on an object in the world: its sprite placed by the object's transform (a
// negative scale flips it), tinted by a colour whose alpha fades it, in a sorting layer.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef s) : sprite(std::move(s)) {}
    const char* typeName() const override { return "SpriteRenderer"; }

    /// The picture; none draws nothing.
    SpriteRef sprite;
    /// Multiplies the picture's colours; alpha 0 hides it (alpha below 0 counts as 0).
    Color color{1, 1, 1, 1};
    /// Mirror the picture about the object's origin without touching its transform.
    bool flipX = false, flipY = false;

    void draw(DrawList& list) override;
    /// The picture's box in world space (empty when there is no sprite).
    Bounds worldBounds() const;

private:
    Affine matrix() const;
};

} // namespace eng
