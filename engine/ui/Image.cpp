/*
 * Draws either the sprite or a panel mesh built back to front: shadow, fill, border. The colours
 * are baked into the vertices, so the finished mesh is painted with a white tint.
 */
#include "engine/ui/Image.h"

#include "engine/render/Shapes.h"

namespace eng {

void Image::drawUi(UiPainter& painter) {
    if (color.a <= 0) return;
    Rect r = painter.rect();
    if (sprite) {
        painter.sprite(*sprite, r, color, preserveAspect);
        return;
    }
    // Panels are rebuilt per draw: a few dozen vertices, cheaper than keeping them in sync.
    static thread_local VectorMesh mesh;
    mesh.positions.clear();
    mesh.colors.clear();
    mesh.indices.clear();
    if (shadowSize > 0 && shadowColor.a > 0) {
        Rect s{r.x + shadowOffset.x, r.y + shadowOffset.y, r.w, r.h};
        shapes::softShadow(mesh, s, cornerRadius, shadowSize,
                           shadowColor.withAlpha(shadowColor.a * color.a));
    }
    // The bottom colour takes only the alpha of `color`, so fading the panel fades both ends
    // alike: a bottom alpha of 0.8 with color.a at 0.5 gives 0.4.
    shapes::roundedRect(mesh, r, cornerRadius, color,
                        gradientBottom ? *gradientBottom * Color{1, 1, 1, color.a} : color);
    if (borderWidth > 0 && borderColor.a > 0)
        shapes::roundedBorder(mesh, r, cornerRadius, borderWidth,
                              borderColor.withAlpha(borderColor.a * color.a));
    painter.mesh(mesh.positions.data(), mesh.colors.data(), uint32_t(mesh.positions.size()),
                 mesh.indices.data(), uint32_t(mesh.indices.size()), Affine{}, {1, 1, 1, 1});
}

} // namespace eng
