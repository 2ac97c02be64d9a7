// The UI's reference canvas (1920x1080, origin top-left, y down) fitted into an output of any
// size: scaled uniformly to the largest size that fits and centred, so the UI keeps its safe
// area and the world shows around it on wider or taller outputs.
#pragma once

#include "engine/core/Math.h"

namespace eng {

constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;

struct Letterbox {
    float scale = 1; // output pixels per canvas pixel
    Vec2 offset;     // output position of the canvas's top-left corner

    /// The fit for an output of `size` pixels.
    static Letterbox fit(Vec2 size) {
        if (size.x <= 0 || size.y <= 0) return {};
        float s = std::min(size.x / kCanvasWidth, size.y / kCanvasHeight);
        return {s, {(size.x - kCanvasWidth * s) * 0.5f, (size.y - kCanvasHeight * s) * 0.5f}};
    }
    Vec2 toCanvas(Vec2 output) const { return (output - offset) / scale; }
    Vec2 toOutput(Vec2 canvas) const { return canvas * scale + offset; }
    /// Canvas pixels to output pixels as a matrix.
    Affine matrix() const { return {scale, 0, 0, scale, offset.x, offset.y}; }
};

} // namespace eng
