/*
 * Wraps art in a shared immutable handle and caches its mesh on first request.
 */
#include "engine/render/Sprite.h"

namespace eng {

SpriteRef Sprite::create(VectorArt art) {
    return std::make_shared<const Sprite>(std::move(art));
}

const VectorMesh& Sprite::mesh() const {
    if (!built_) {
        mesh_ = VectorMesh::build(art_);
        built_ = true;
    }
    return mesh_;
}

} // namespace eng
