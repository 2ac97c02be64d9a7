// The world's view: an orthographic camera that shows a fixed height of the world (wider
// outputs see further to the sides; narrower ones, with a minimum aspect, a fixed width),
// centred on its object's position, and clears to its background colour. A scene draws its world
// through its first active camera; a scene without one draws only its UI.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class Scene;

class Camera : public Component {
public:
    enum class Clear { SolidColor, Nothing };

    const char* typeName() const override { return "Camera"; }

    /// Half the visible height in world units.
    float orthographicSize = 5;
    /// Outputs narrower than this aspect (width / height) keep the width the camera shows at
    /// this aspect and see further up and down instead of less to the sides; 0 keeps the height
    /// at every aspect. At the UI canvas's aspect the world's framing at the centre of the
    /// output is the canvas's letterboxed safe area, whatever the window.
    float minAspect = 0;
    Color backgroundColor = Color::hex(0x20243a);
    /// Nothing: draw over what earlier scenes drew (an additive scene's camera).
    Clear clearFlags = Clear::SolidColor;

    /// The first active, enabled camera of `scene` (depth first), or nullptr.
    static Camera* of(const Scene& scene);
    /// The camera of the active scene, or of the first open scene that has one.
    static Camera* main();

    /// Output pixels per world unit for an output of `outputSize` pixels.
    float pixelsPerUnit(Vec2 outputSize) const;
    /// World units to output pixels (y down).
    Affine worldToOutput(Vec2 outputSize) const;
    /// The world rectangle visible on an output of `outputSize` (default: the display's).
    Bounds viewBounds(Vec2 outputSize = {}) const;
    /// Where a world point shows on the UI canvas (reference pixels), through the letterbox.
    Vec2 worldToCanvas(Vec3 world, Vec2 outputSize = {}) const;
    /// The world point under a canvas point.
    Vec2 canvasToWorld(Vec2 canvas, Vec2 outputSize = {}) const;
};

} // namespace eng
