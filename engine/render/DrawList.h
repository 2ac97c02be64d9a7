// What drawing components hand to the renderer each frame: coloured (optionally textured)
// triangles with a sort key. The render system sorts the list and submits it to the backend.
//
// A list is in one unit system: world units for a camera's list (y up), reference-canvas pixels
// for the UI list (y down). The render system maps the whole list to output pixels at submit, so
// drawables never see the window size; they read pixelScale() when they need to rasterise
// (text) and view() when they want to skip what is off screen.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

struct Vertex {
    Vec2 pos; // world units (world list) or reference-canvas pixels (UI list)
    Color color;
    Vec2 uv; // 0..1, used only with a texture
};

/// Texture handle of the TextureStore (text runs); 0 = untextured.
using TextureId = uint32_t;

struct SortKey {
    int layer = 0; // sorting layer order (SortingLayers), lower draws first
    int order = 0; // order within the layer
    float z = 0;   // then farther (larger z) first
};

struct DrawBatch {
    SortKey key;
    uint64_t seq = 0; // submission order breaks remaining ties
    TextureId texture = 0;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    /// Clip rectangle in the list's units (x, y = the corner with the smaller coordinates);
    /// w = 0 means none (UI masks).
    Rect clip{};
};

class DrawList {
public:
    /// Appends triangles (indices into `verts`) with their sort key.
    void add(const SortKey& key, const Vertex* verts, uint32_t nverts, const uint32_t* indices,
             uint32_t nindices, TextureId texture = 0, Rect clip = {});
    /// Appends an untextured mesh with every position mapped through `m` and every colour
    /// multiplied by `tint`; the mesh is not copied first (the per-frame path of every picture).
    void addMesh(const SortKey& key, const Vec2* positions, const Color* colors, uint32_t nverts,
                 const uint32_t* indices, uint32_t nindices, const Affine& m, Color tint,
                 Rect clip = {});
    void clear();
    /// Sorts batches by (layer, order, -z, seq); stable.
    void sort();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

    /// Output pixels per list unit (camera zoom x supersampling, or the letterbox scale).
    float pixelScale() const { return pixelScale_; }
    void setPixelScale(float s) { pixelScale_ = s; }
    /// The visible part of the list's space; everything is visible until the renderer says.
    const Bounds& view() const { return view_; }
    void setView(Bounds b) { view_ = b; }
    /// The visible area in the coordinates drawables place things in, before the shift moves
    /// them: what to cull against.
    Bounds viewBeforeShift() const { return {view_.min - shift_, view_.max - shift_}; }
    /// Whether a box in the list's units, before the shift, overlaps the visible area.
    bool visible(const Bounds& b) const {
        const Bounds v = viewBeforeShift();
        return b.max.x >= v.min.x && b.min.x <= v.max.x && b.max.y >= v.min.y && b.min.y <= v.max.y;
    }
    /// Moves everything added from now on (the draw shift of the object being drawn, see
    /// GameObject::setDrawShift). Drawables that place things in the world on their own, such as
    /// particles left behind in world space, set it to zero around their own additions.
    Vec2 shift() const { return shift_; }
    void setShift(Vec2 s) { shift_ = s; }

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    uint64_t seq_ = 0;
    float pixelScale_ = 1;
    Bounds view_{{-1e30f, -1e30f}, {1e30f, 1e30f}};
    Vec2 shift_{};
};

/// A component that draws into the world each frame (after late update, before the UI).
/// `draw` must only add to the list: no object changes. The render system calls it for every
/// enabled component of an active object in a scene that has a camera; derive from Renderer
/// (engine/render/Renderer.h) to get a sorting layer and order.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual void draw(DrawList& list) = 0;
};

} // namespace eng
