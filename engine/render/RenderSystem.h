// Draws a frame: every open scene's world through its camera (sorted by sorting layer, order and
// depth), then the UI canvases on top (by canvas sort order, then scene load order).
#pragma once

#include "engine/render/Bitmap.h"

#include <cstddef>
#include <functional>
#include <string>

namespace eng {

class DrawList;

struct FrameStats {
    size_t batches = 0; // drawables' submissions
    size_t vertices = 0;
    int drawCalls = 0; // calls into the backend after merging
};

class RenderSystem {
public:
    /// Defines the render and text settings ("render.supersample", the font paths). Call once
    /// at start-up before a settings file is read; later calls do nothing.
    static void defineSettings();
    /// Draws the open scenes to the display and presents. Does nothing when nothing is open.
    static void renderFrame();
    /// Renders the current state offscreen (also when headless or windowed) and writes a PNG.
    static bool saveScreenshot(const std::string& path, int width = 1920, int height = 1080);
    /// Renders the current state offscreen and returns the picture (`supersample` < 1: the
    /// "render.supersample" setting).
    static Bitmap capture(int width = 1920, int height = 1080, int supersample = 0);
    /// A picture of `width` x `height` pixels on a transparent ground: `draw` adds to a list in
    /// those pixels (y down), rasterised `supersample` times finer and averaged down.
    static Bitmap paint(int width, int height, const std::function<void(DrawList&)>& draw,
                        int supersample = 4);
    /// Called right after each frame a window has shown (its present returned): benchmarks
    /// time frames here. Empty: none.
    static void setPresentListener(std::function<void()> listener);
    /// Counts of the last frame drawn.
    static FrameStats lastFrameStats();
};

} // namespace eng
