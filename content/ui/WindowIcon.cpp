/*
 * Paints the window icon once into a square bitmap from layered shapes and art. Positions and
 * widths are fractions of the requested size, so the design keeps its proportions at whatever size
 * is asked for. The tile's shapes are collected in one mesh and drawn first, then the face, then
 * the star over its lower right.
 */
#include "content/ui/WindowIcon.h"

#include "content/art/characters/CharacterArt.h"
#include "content/ui/HudArt.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorMesh.h"
#include "engine/ui/UiDrawable.h"

namespace content {

eng::Bitmap windowIcon(int size) {
    // Twice as fine is smooth enough for a picture this small, and quick at start-up.
    return eng::RenderSystem::paint(
        size, size,
        [size](eng::DrawList& list) {
            const float s = float(size);
            eng::UiPainter painter(list, {}, {0, 0, s, s}, {1, 1, 1, 1}, {}, 0);
            // A tile with the desktop's usual margin, so it sits with other icons.
            const eng::Rect tile{s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f};
            const float radius = s * 0.22f;
            eng::VectorMesh ground;
            eng::shapes::roundedRect(ground, tile, radius, eng::Color::hex(0x7FD6FF),
                                     eng::Color::hex(0x2F7BE0));
            eng::shapes::roundedBorder(ground, tile, radius, s * 0.045f, eng::Color::hex(0x1B1433));
            // The inset equals the dark border's width and also comes off the radius, so both
            // corner curves share a centre. At size 128 the inset is 5.76 pixels and the radius
            // drops from 28.16 to 22.4.
            eng::shapes::roundedBorder(
                ground,
                {tile.x + s * 0.045f, tile.y + s * 0.045f, tile.w - s * 0.09f, tile.h - s * 0.09f},
                radius - s * 0.045f, s * 0.03f, eng::Color{1, 1, 1, 0.85f});
            painter.mesh(ground, {}, {1, 1, 1, 1});
            painter.sprite(*art::faceIcon(0), {s * 0.12f, s * 0.1f, s * 0.74f, s * 0.74f},
                           {1, 1, 1, 1});
            painter.sprite(*hud::starIcon(), {s * 0.58f, s * 0.56f, s * 0.36f, s * 0.36f},
                           {1, 1, 1, 1});
        },
        2);
}

} // namespace content
