/*
 * Turns an element's triangles, meshes, pictures and text into entries of a DrawList. A painter
 * holds one element's matrix, tint, clip and sort key and applies them to each call; sprite() ends
 * in mesh(), while text() adds one textured quad per line. What the tint makes fully transparent
 * is not added.
 */
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/VectorMesh.h"
#include "engine/ui/UiDrawable.h"

#include <cmath>
#include <vector>

namespace eng {

// The square root of the determinant is the mean scale of both axes: a matrix scaling by 2 and 8
// has determinant 16 and counts as 4.
UiPainter::UiPainter(DrawList& list, const Affine& toCanvas, Rect rect, Color tint, Rect clip,
                     int layer)
    : list_(list), toCanvas_(toCanvas), rect_(rect), tint_(tint), clip_(clip), key_{layer, 0, 0},
      pixelScale_(list.pixelScale() * std::sqrt(std::fabs(toCanvas.determinant()))) {}

void UiPainter::triangles(const Vertex* verts, uint32_t nverts, const uint32_t* indices,
                          uint32_t nindices, TextureId texture) {
    if (nverts == 0 || nindices == 0 || tint_.a <= 0) return;
    // A scratch buffer reused by later calls on this thread to save allocations; its contents last
    // only until the next call.
    static thread_local std::vector<Vertex> mapped;
    mapped.resize(nverts);
    for (uint32_t i = 0; i < nverts; ++i) {
        mapped[i] = verts[i];
        mapped[i].pos = toCanvas_.apply(verts[i].pos);
        mapped[i].color = verts[i].color * tint_;
    }
    list_.add(key_, mapped.data(), nverts, indices, nindices, texture, clip_);
}

void UiPainter::mesh(const Vec2* positions, const Color* colors, uint32_t nverts,
                     const uint32_t* indices, uint32_t nindices, const Affine& toLocal,
                     Color tint) {
    Color t = tint * tint_;
    if (t.a <= 0) return;
    list_.addMesh(key_, positions, colors, nverts, indices, nindices, toCanvas_ * toLocal, t,
                  clip_);
}

void UiPainter::mesh(const VectorMesh& m, const Affine& toLocal, Color tint) {
    mesh(m.positions.data(), m.colors.data(), uint32_t(m.positions.size()), m.indices.data(),
         uint32_t(m.indices.size()), toLocal, tint);
}

void UiPainter::sprite(const Sprite& s, Rect r, Color tint, bool preserveAspect) {
    const VectorMesh& m = s.mesh();
    if (m.empty()) return;
    mesh(m, artToRect(m.bounds, r, preserveAspect), tint);
}

void UiPainter::text(const TextBlock& block, Vec2 topLeft, Color tint) {
    Color c = tint * tint_;
    if (c.a <= 0) return;
    for (const TextLine& line : block.lines) {
        // A line without a texture has nothing to show.
        if (!line.texture) continue;
        Rect r{topLeft.x + line.rect.x, topLeft.y + line.rect.y, line.rect.w, line.rect.h};
        // Corners run clockwise from the top left on the y-down canvas, matching texture
        // coordinates that start at the top left.
        Vertex v[4] = {{toCanvas_.apply({r.x, r.y}), c, {0, 0}},
                       {toCanvas_.apply({r.x + r.w, r.y}), c, {1, 0}},
                       {toCanvas_.apply({r.x + r.w, r.y + r.h}), c, {1, 1}},
                       {toCanvas_.apply({r.x, r.y + r.h}), c, {0, 1}}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        list_.add(key_, v, 4, idx, 6, line.texture, clip_);
    }
}

Affine UiPainter::artToRect(const Bounds& art, Rect r, bool preserveAspect) {
    Vec2 size = art.size();
    // Flat or empty art would divide by zero below.
    if (size.x <= 0 || size.y <= 0) return {};
    float sx = r.w / size.x, sy = r.h / size.y;
    if (preserveAspect) sx = sy = std::min(sx, sy);
    Vec2 ca = art.center(), cr = r.center();
    // x keeps its direction, y turns over (art is y up, the canvas y down); centres meet.
    return {sx, 0, 0, -sy, cr.x - ca.x * sx, cr.y + ca.y * sy};
}

} // namespace eng
