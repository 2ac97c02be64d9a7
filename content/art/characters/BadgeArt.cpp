// The characters away from the run: face icons for the ranking board, card backdrops for the
// home screen and the name plates over their heads. Face icons reuse the figure's own head
// parts, so a character looks the same on the board as it does in the run.
#include "content/art/ArtKit.h"
#include "content/art/characters/CharacterArt.h"
#include "content/art/characters/CharacterLook.h"
#include "content/art/characters/FigureParts.h"
#include "content/art/characters/RigGeometry.h"

#include <array>
#include <cmath>

namespace content::art {

using namespace kit;

namespace {

constexpr Color kNeutral = Color::hex(0x8a8698);
constexpr Color kPaper = Color::hex(0xffffff);

bool playable(int charanum) {
    return charanum >= 0 && charanum < kCharacterCount;
}

eng::VectorArt buildFaceIcon(int charanum) {
    eng::VectorArt a;
    a.name = "FaceIcon_" + std::to_string(charanum);
    Color theme = playable(charanum) ? characterLook(charanum).theme : kNeutral;
    eng::VectorShape badge =
        paint(circle({0, 0}, 0.5f, 40), tint(theme, 0.35f), 0.05f, 0, kCharacterShade);
    badge.gradient = eng::VectorGradient{
        {0, 0.5f}, {0, -0.5f}, tint(theme, 0.55f), shade(theme, 0.1f, kCharacterShade)};
    a.add(badge);
    a.add(stroke(arc({0, 0}, 0.43f, 0.43f, 110, 160, 8), 0.04f, kPaper));

    if (!playable(charanum)) {
        // The unknown face: a grey head with a question mark.
        a.add(paint(ellipse({0, -0.02f}, 0.3f, 0.28f, 28), Color::hex(0x6a667a), 0.04f, 0.15f,
                    kCharacterShade));
        a.add(stroke(Path({-0.09f, 0.06f})
                         .quad({-0.08f, 0.16f}, {0.0f, 0.16f})
                         .quad({0.09f, 0.15f}, {0.08f, 0.05f})
                         .quad({0.06f, 0.0f}, {0.0f, -0.03f})
                         .to({0.0f, -0.08f})
                         .done(),
                     0.05f, Color::hex(0xf2f0f8)));
        a.add(flat(circle({0, -0.16f}, 0.035f, 10), Color::hex(0xf2f0f8)));
        return a;
    }
    const CharacterLook& look = characterLook(charanum);
    FigureParts parts;
    drawHead(look, parts);
    drawHair(look, parts);
    drawHeadgear(look, parts);
    // The head's frame into the badge: centred a little low so hats fit, facing the viewer's
    // left like the figure in its own art.
    float s = 0.62f;
    eng::Affine head = eng::Affine::trs({0.0f, -0.34f}, 0, {s, s});
    eng::Affine hat = head * eng::Affine::trs(rig::kHat, 0, {1, 1});
    eng::Affine tail = head * eng::Affine::trs(rig::kTail, 0, {1, 1});
    append(a, parts.hairTail, tail);
    append(a, parts.hairBack, head);
    append(a, parts.head, head);
    append(a, parts.face, head);
    append(a, parts.hairFront, head);
    append(a, parts.hat, hat);
    return a;
}

eng::VectorArt buildCard(int charanum) {
    eng::VectorArt a;
    a.name = "Card_" + std::to_string(charanum);
    Color theme = playable(charanum) ? characterLook(charanum).theme : kNeutral;
    eng::VectorShape panel = paint(roundedRect({-1.0f, -1.5f}, {1.0f, 1.5f}, 0.22f, 6), theme,
                                   0.06f, 0, kCharacterShade);
    panel.gradient =
        eng::VectorGradient{{0, 1.5f}, {0, -1.5f}, tint(theme, 0.6f), tint(theme, 0.15f)};
    a.add(panel);
    // Soft rays behind the figure, kept inside the card, and a floor ellipse to stand on.
    for (int i = 0; i < 10; ++i) {
        float r0 = (36.0f * float(i)) * eng::kDegToRad,
              r1 = (36.0f * float(i) + 16.0f) * eng::kDegToRad;
        Vec2 c{0, 0.15f};
        a.add(flat({c,
                    {c.x + std::sin(r0) * 0.92f, c.y + std::cos(r0) * 0.92f},
                    {c.x + std::sin(r1) * 0.92f, c.y + std::cos(r1) * 0.92f}},
                   kPaper.withAlpha(0.13f)));
    }
    a.add(flat(ellipse({0, -0.95f}, 0.7f, 0.14f, 28),
               shade(theme, 0.45f, kCharacterShade).withAlpha(0.35f)));
    a.add(stroke(roundedRect({-0.92f, -1.42f}, {0.92f, 1.42f}, 0.16f, 6), 0.03f,
                 kPaper.withAlpha(0.7f)));
    return a;
}

} // namespace

eng::SpriteRef faceIcon(int charanum) {
    static std::array<eng::SpriteRef, kCharacterCount + 1> cache;
    size_t i = playable(charanum) ? size_t(charanum) : size_t(kCharacterCount);
    if (!cache[i])
        cache[i] = eng::Sprite::create(buildFaceIcon(playable(charanum) ? charanum : -1));
    return cache[i];
}

eng::SpriteRef cardBackground(int charanum) {
    static std::array<eng::SpriteRef, kCharacterCount + 1> cache;
    size_t i = playable(charanum) ? size_t(charanum) : size_t(kCharacterCount);
    if (!cache[i]) cache[i] = eng::Sprite::create(buildCard(playable(charanum) ? charanum : -1));
    return cache[i];
}

NamePlateLook namePlateLook(int charanum, float textWidth) {
    Color theme = playable(charanum) ? characterLook(charanum).theme : kNeutral;
    Vec2 size{std::max(textWidth, 0.0f) + 0.36f, 0.46f};
    eng::VectorArt a;
    a.name = "NamePlate_" + std::to_string(charanum);
    eng::VectorShape pill = outlined(roundedRect(size * -0.5f, size * 0.5f, size.y * 0.5f, 6),
                                     shade(theme, 0.35f, kCharacterShade).withAlpha(0.82f),
                                     tint(theme, 0.35f).withAlpha(0.95f), 0.04f);
    a.add(pill);
    NamePlateLook look;
    look.plate = eng::Sprite::create(std::move(a));
    look.size = look.plate->bounds().size();
    look.text = Color::hex(0xffffff);
    look.textOutline = shade(theme, 0.7f, kCharacterShade);
    return look;
}

} // namespace content::art
