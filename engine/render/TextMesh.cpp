#include "engine/render/TextMesh.h"

#include <cmath>

namespace eng {

void TextMesh::draw(DrawList& list) {
    if (text.empty() || color.a <= 0 || characterSize <= 0) return;
    Affine world = transform().worldMatrix();
    // Rasterise at the size the text shows: the list's pixels per unit times the object's scale.
    float unitScale = std::sqrt(std::fabs(world.determinant()));
    if (unitScale <= 1e-6f) return;
    float pixelScale = list.pixelScale() * unitScale;
    TextStyle style;
    style.size = characterSize;
    style.bold = bold;
    style.color = color;
    style.outlineWidth = outline * characterSize;
    style.outlineColor = outlineColor;
    const TextBlock& block = Text::layout(text, style, pixelScale, 0, align);
    if (block.lines.empty()) return;

    float ox = align == TextAlign::Left     ? 0.0f
               : align == TextAlign::Center ? -block.size.x * 0.5f
                                            : -block.size.x;
    float oy = verticalAlign == TextVAlign::Top      ? 0.0f
               : verticalAlign == TextVAlign::Middle ? -block.size.y * 0.5f
                                                     : -block.size.y;
    // The block is laid out with y down; the world has y up. Under a mirrored parent (a figure
    // turned round by a negative scale) the text turns back, so it still reads left to right.
    float mirror = world.determinant() < 0 ? -1.0f : 1.0f;
    Affine toWorld = world * Affine{mirror, 0, 0, 1, 0, 0} * Affine{1, 0, 0, -1, ox, -oy};
    Bounds b{toWorld.apply({0, 0}), toWorld.apply(block.size)};
    Bounds box{{std::min(b.min.x, b.max.x), std::min(b.min.y, b.max.y)},
               {std::max(b.min.x, b.max.x), std::max(b.min.y, b.max.y)}};
    if (!list.visible(box)) return;

    SortKey key = sortKey();
    Color tint{1, 1, 1, color.a};
    for (const TextLine& line : block.lines) {
        if (!line.texture) continue;
        const Rect& r = line.rect;
        Vertex v[4] = {{toWorld.apply({r.x, r.y}), tint, {0, 0}},
                       {toWorld.apply({r.x + r.w, r.y}), tint, {1, 0}},
                       {toWorld.apply({r.x + r.w, r.y + r.h}), tint, {1, 1}},
                       {toWorld.apply({r.x, r.y + r.h}), tint, {0, 1}}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        list.add(key, v, 4, idx, 6, line.texture);
    }
}

} // namespace eng
