/*
 * Draws a sprite's mesh under the object's world matrix, leaving early when there is nothing to
 * show.
 */
#include "engine/render/SpriteRenderer.h"

namespace eng {

Affine SpriteRenderer::matrix() const {
    Affine m = transform().worldMatrix();
    // The flip goes on the right, so the picture mirrors in its own space before the object's
    // transform applies.
    if (flipX || flipY) m = m * Affine{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    return m;
}

Bounds SpriteRenderer::worldBounds() const {
    if (!sprite) return {{0, 0}, {0, 0}};
    return sprite->mesh().transformedBounds(matrix());
}

void SpriteRenderer::draw(DrawList& list) {
    if (!sprite || color.a <= 0) return;
    const VectorMesh& mesh = sprite->mesh();
    if (mesh.empty()) return;
    Affine m = matrix();
    if (!list.visible(mesh.transformedBounds(m))) return;
    mesh.draw(list, sortKey(), m, color);
}

} // namespace eng
