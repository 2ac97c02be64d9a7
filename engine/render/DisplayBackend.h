// Engine-internal: what the render system needs from the open display.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace eng {

class RenderTarget;

namespace detail {

/// Prepares the display's output for a frame and returns where to draw, with the output size
/// in pixels and the supersampling factor the target is drawn at; nullptr when there is
/// nothing to draw to (headless).
RenderTarget* beginDisplayFrame(Vec2* outputSize, int* supersample);
/// Shows (window) or keeps (offscreen) the frame drawn since beginDisplayFrame.
void endDisplayFrame();
/// The last offscreen frame (empty for other modes).
Bitmap readDisplay();

} // namespace detail
} // namespace eng
