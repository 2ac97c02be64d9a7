// Draws a frame: every open scene's world through its camera (sorted by sorting layer, order and
// depth), then the UI canvases on top, in scene load order.
#pragma once

#include <string>

namespace eng {

class RenderSystem {
public:
    /// Draws the open scenes to the display and presents. Does nothing when nothing is open.
    static void renderFrame();
    /// Renders the current state offscreen (also when headless or windowed) and writes a PNG.
    static bool saveScreenshot(const std::string& path, int width = 1920, int height = 1080);
};

} // namespace eng
