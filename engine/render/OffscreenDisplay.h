// A picture in memory drawn by the engine's own rasteriser, at the "render.supersample" factor:
// benchmarks and tools that want frames without a window.
#pragma once

#include "engine/render/DisplayBackend.h"
#include "engine/render/RenderTarget.h"

namespace eng {

class OffscreenDisplay : public DisplayBackend {
public:
    /// An output of `width` x `height` pixels (at least 1 each), drawn `supersample` times
    /// larger in each direction (clamped to 1..4).
    OffscreenDisplay(int width, int height, int supersample);

    const char* name() const override { return "offscreen"; }
    std::string rendererName() const override { return "software"; }
    bool hasWindow() const override { return false; }
    Vec2 size() const override { return {float(width_), float(height_)}; }
    RenderTarget* beginFrame(Vec2* outputSize, int* supersample) override;
    void endFrame() override {}
    Bitmap read() const override { return target_.read(supersample_); }

private:
    int width_, height_, supersample_;
    SoftwareRenderTarget target_;
};

} // namespace eng
