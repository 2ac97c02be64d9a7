// A picture that renderers and UI images show: a VectorArt whose mesh is tessellated on first
// use and then shared by every renderer that shows it. Sprites are immutable and handed around
// as SpriteRef; swapping a renderer's or an image's sprite is swapping the handle.
#pragma once

#include "engine/render/VectorArt.h"
#include "engine/render/VectorMesh.h"

#include <memory>
#include <string>

namespace eng {

class Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

class Sprite {
public:
    /// Makes a sprite of `art`. The art's origin is the sprite's pivot: it sits at the origin of
    /// the object that shows it.
    static SpriteRef create(VectorArt art);

    const std::string& name() const { return art_.name; }
    const VectorArt& art() const { return art_; }
    /// The triangles, built on the first call.
    const VectorMesh& mesh() const;
    /// Box of the mesh in art units, strokes included.
    Bounds bounds() const { return mesh().bounds; }

    explicit Sprite(VectorArt art) : art_(std::move(art)) {}

private:
    VectorArt art_;
    mutable VectorMesh mesh_;
    mutable bool built_ = false;
};

} // namespace eng
