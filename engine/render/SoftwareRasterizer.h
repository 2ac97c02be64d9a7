// Engine-internal: triangles straight into an RGBA pixel buffer, for every software output
// (offscreen frames, screenshots, a window without a GPU). Scanline spans visit only covered
// pixels, so a full-screen picture costs its pixels once; colours are interpolated per vertex
// and blended with straight alpha, textures sampled bilinearly.
//
// Coverage: a pixel belongs to a triangle when its centre lies inside; a centre exactly on an
// edge shared by two triangles belongs to exactly one of them, so meshes have neither gaps nor
// double-blended seams.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

#include <cstdint>

namespace eng {

struct RasterVertex {
    float x, y;       // pixels
    float r, g, b, a; // 0..1, straight alpha
    float u, v;       // 0..1 when textured
};

class SoftwareRasterizer {
public:
    /// Draws into `pixels` (RGBA bytes, rows `pitch` bytes apart); the buffer must outlive
    /// this object.
    SoftwareRasterizer(uint8_t* pixels, int width, int height, int pitch);

    /// Limits drawing to a rectangle of whole pixels (w = 0: the whole buffer).
    void setClip(Rect r);
    /// Fills the whole buffer, clip ignored.
    void clear(Color c);
    /// One triangle, optionally textured (`texture` multiplied by the vertex colours).
    void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                  const Bitmap* texture = nullptr);

private:
    uint8_t* pixels_;
    int width_, height_, pitch_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_, clipY1_;
};

} // namespace eng
