// No output at all (headless runs, and before anything opens): nothing is drawn, and the size is
// the UI's reference canvas so layout and cameras see the shape they were made for.
#pragma once

#include "engine/render/DisplayBackend.h"
#include "engine/render/Letterbox.h"

namespace eng {

class NullDisplay : public DisplayBackend {
public:
    const char* name() const override { return "null"; }
    std::string rendererName() const override { return "none"; }
    bool hasWindow() const override { return false; }
    Vec2 size() const override { return {kCanvasWidth, kCanvasHeight}; }
    RenderTarget* beginFrame(Vec2*, int*) override { return nullptr; }
    void endFrame() override {}
};

} // namespace eng
