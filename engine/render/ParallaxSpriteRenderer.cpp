/*
 * Builds one matrix from the object's transform and the camera's centre, then uses it both to cull
 * and to draw, so the test matches what appears.
 */
#include "engine/render/ParallaxSpriteRenderer.h"

#include <algorithm>

namespace eng {

Affine ParallaxSpriteRenderer::drawMatrix(Vec2 c) const {
    Affine m = transform().worldMatrix();
    if (flipX || flipY) m = m * Affine{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    // The lower limit keeps a zero or negative factor from collapsing or mirroring the picture.
    const float k = std::clamp(parallax, 1e-3f, 1.0f);
    // p' = c + (p - c) * k
    const Affine squeeze{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
    // The squeeze applies after the world matrix: with centre 100 and factor 0.2, a point at x 150
    // lands at 110.
    return squeeze * m;
}

Bounds ParallaxSpriteRenderer::drawnBounds(Vec2 cameraCentre) const {
    if (!sprite) return {{0, 0}, {0, 0}};
    return sprite->mesh().transformedBounds(drawMatrix(cameraCentre));
}

void ParallaxSpriteRenderer::draw(DrawList& list) {
    if (!sprite || color.a <= 0) return;
    const VectorMesh& mesh = sprite->mesh();
    if (mesh.empty()) return;
    const Affine m = drawMatrix(list.view().center());
    if (!list.visible(mesh.transformedBounds(m))) return;
    mesh.draw(list, sortKey(), m, color);
}

} // namespace eng
