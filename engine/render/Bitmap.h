// A picture in memory: 8-bit RGBA, straight alpha, rows top to bottom. Text runs are rasterised
// into bitmaps and captured frames come back as one.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) as a colour; outside the bitmap: transparent black.
    Color at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    /// Writes the bitmap as a PNG; false (logged) when the file cannot be written.
    bool savePng(const std::string& path) const;
};

} // namespace eng
