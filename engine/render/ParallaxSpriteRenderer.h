// A sprite drawn as if it stood farther away than the play plane, for backgrounds under an
// orthographic camera: its offset from the camera's centre (and its size) shrink by `parallax`,
// so it drifts past slower than the world and looks smaller, as a distant picture does under a
// perspective camera. The object keeps its real world position: game code places and compares
// it in world units; only the drawing is moved.
//
//   parallax 1    drawn exactly like a SpriteRenderer (the play plane)
//   parallax 0.2  a picture 288 units wide shows 57.6 units wide and scrolls at a fifth of the
//                 camera's speed
#pragma once

#include "engine/render/SpriteRenderer.h"

namespace eng {

class ParallaxSpriteRenderer : public SpriteRenderer {
public:
    ParallaxSpriteRenderer() = default;
    explicit ParallaxSpriteRenderer(SpriteRef s, float parallax = 1)
        : SpriteRenderer(std::move(s)), parallax(parallax) {}
    const char* typeName() const override { return "ParallaxSpriteRenderer"; }

    /// Scale of the picture's offset from the camera and of its size, in (0, 1]; values out of
    /// that range are clamped when drawn.
    float parallax = 1;

    /// The drawing matrix for a camera centred at `cameraCentre`: the object's world matrix
    /// (with the flips) squeezed towards the camera's centre by `parallax`.
    Affine drawMatrix(Vec2 cameraCentre) const;
    /// The picture's box as drawn for a camera centred at `cameraCentre`.
    Bounds drawnBounds(Vec2 cameraCentre) const;

    /// Draws around the centre of the list's view (the camera's visible area).
    void draw(DrawList& list) override;
};

} // namespace eng
