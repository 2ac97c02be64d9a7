/*
 * Keeps one enlarged picture for its whole life and hands out that same target for each frame.
 */
#include "engine/render/OffscreenDisplay.h"

#include <algorithm>

namespace eng {

// The target is built last, from the clamped values: 640x360 at 2 gives 1280x720.
OffscreenDisplay::OffscreenDisplay(int width, int height, int supersample)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      supersample_(std::clamp(supersample, 1, 4)),
      target_(width_ * supersample_, height_ * supersample_) {}

RenderTarget* OffscreenDisplay::beginFrame(Vec2* outputSize, int* supersample) {
    *outputSize = size();
    *supersample = supersample_;
    return &target_;
}

} // namespace eng
