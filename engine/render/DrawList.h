// What drawing components hand to the renderer each frame: coloured (optionally textured)
// triangles with a sort key. The render system sorts the list and submits it to the backend.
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

/// Backend-owned texture (glyph runs, cached text); 0 = untextured.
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
    /// Clip rectangle in output pixels; w = 0 means none (UI masks).
    Rect clip{};
};

class DrawList {
public:
    /// Appends triangles (indices into `verts`) with their sort key.
    void add(const SortKey& key, const Vertex* verts, uint32_t nverts, const uint32_t* indices,
             uint32_t nindices, TextureId texture = 0, Rect clip = {});
    void clear();
    /// Sorts batches by (layer, order, -z, seq); stable.
    void sort();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawBatch> batches_;
    uint64_t seq_ = 0;
};

/// A component that draws into the world each frame (after late update, before the UI).
/// `draw` must only add to the list: no object changes.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual void draw(DrawList& list) = 0;
};

} // namespace eng
