/*
 * Packs submissions into one shared vertex array and one shared index array, with a batch
 * recording each one's ranges, key and clip. Both add paths apply the current shift as data goes
 * in, so a later setShift leaves earlier batches alone. Sorting reorders the batches only, so
 * their ranges stay valid.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace eng {

void DrawList::add(const SortKey& key, const Vertex* verts, uint32_t nverts,
                   const uint32_t* indices, uint32_t nindices, TextureId texture, Rect clip) {
    if (nverts == 0 || nindices == 0) return;
    DrawBatch b;
    b.key = key;
    b.seq = seq_++;
    b.texture = texture;
    b.clip = clip;
    b.firstVertex = uint32_t(vertices_.size());
    b.vertexCount = nverts;
    b.firstIndex = uint32_t(indices_.size());
    b.indexCount = nindices;
    // Width 0 means no clip, so only a real rectangle moves with the shift.
    if (b.clip.w > 0) {
        b.clip.x += shift_.x;
        b.clip.y += shift_.y;
    }
    size_t base = vertices_.size();
    vertices_.insert(vertices_.end(), verts, verts + nverts);
    if (shift_.x != 0 || shift_.y != 0)
        for (size_t i = base; i < vertices_.size(); ++i)
            vertices_[i].pos += shift_;
    // Indices stay relative to the batch's firstVertex: a second quad still uses 0 to 3 although
    // its vertices sit at 4 to 7.
    indices_.insert(indices_.end(), indices, indices + nindices);
    batches_.push_back(b);
}

void DrawList::addMesh(const SortKey& key, const Vec2* positions, const Color* colors,
                       uint32_t nverts, const uint32_t* indices, uint32_t nindices, const Affine& m,
                       Color tint, Rect clip) {
    if (nverts == 0 || nindices == 0) return;
    DrawBatch b;
    b.key = key;
    b.seq = seq_++;
    b.clip = clip;
    if (b.clip.w > 0) {
        b.clip.x += shift_.x;
        b.clip.y += shift_.y;
    }
    b.firstVertex = uint32_t(vertices_.size());
    b.vertexCount = nverts;
    b.firstIndex = uint32_t(indices_.size());
    b.indexCount = nindices;
    size_t base = vertices_.size();
    vertices_.resize(base + nverts);
    Vertex* out = vertices_.data() + base;
    // Shifting the translation moves the mapped result, so the scale and rotation in `m` do not
    // affect the shift.
    Affine placed = m;
    placed.tx += shift_.x;
    placed.ty += shift_.y;
    for (uint32_t i = 0; i < nverts; ++i) {
        out[i].pos = placed.apply(positions[i]);
        out[i].color = colors[i] * tint;
        out[i].uv = {};
    }
    indices_.insert(indices_.end(), indices, indices + nindices);
    batches_.push_back(b);
}

// Scale, view and shift return to their defaults too, so set them again after this call.
void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    seq_ = 0;
    pixelScale_ = 1;
    view_ = {{-1e30f, -1e30f}, {1e30f, 1e30f}};
    shift_ = {};
}

void DrawList::sort() {
    std::stable_sort(batches_.begin(), batches_.end(), [](const DrawBatch& a, const DrawBatch& b) {
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        // At equal layer and order, z 5 draws before z 2.
        if (a.key.z != b.key.z) return a.key.z > b.key.z;
        return a.seq < b.seq;
    });
}

} // namespace eng
