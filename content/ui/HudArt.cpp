/*
 * Draws the run screen's icons and buttons as stacks of vector shapes, where a later shape covers
 * an earlier one. Small builders turn point lists into filled, shaded or stroked shapes, part
 * painters such as tile and globe combine them, and each public function hands its drawing to
 * cached. That helper runs the drawing once and keeps the sprite in the function's own static
 * slot. The slot is tested and filled without a lock, so calls belong on one thread. Coordinates
 * centre on the origin with y upwards, and most pictures reach about 1 unit each way.
 */
#include "content/ui/HudArt.h"

#include "content/art/ArtKit.h"
#include "engine/render/VectorArt.h"

#include <cmath>
#include <functional>
#include <vector>

namespace content::hud {

namespace {

namespace kit = content::art::kit;

using eng::Color;
using eng::Vec2;
using eng::VectorArt;
using eng::VectorShape;

// House style: one dark ink for every outline.
constexpr Color kInk = Color::hex(0x2A1E3A);
// Default outline width in art units. A picture about 2 units across therefore gets a line of
// roughly a twentieth of its width, and small parts pass a thinner one.
constexpr float kLine = 0.11f;

constexpr Color kWhite = Color::hex(0xFFFFFF);
constexpr Color kCream = Color::hex(0xFFF7E8);
constexpr Color kGold = Color::hex(0xFFD23B);
constexpr Color kGoldLight = Color::hex(0xFFF1A0);
constexpr Color kGoldDeep = Color::hex(0xF29A1A);
constexpr Color kOffGrey = Color::hex(0xB8B3C6);
constexpr Color kOffGreyShade = Color::hex(0x8E88A3);
constexpr Color kSlash = Color::hex(0xF0444F);

// The kit's outlines, with the finer default steps of pictures shown large on the screen.
std::vector<Vec2> circlePts(Vec2 c, float r, int n = 40, float squash = 1) {
    // The squash factor scales the vertical radius alone: 0.2 with 0.75 gives an ellipse 0.2 by
    // 0.15, and a factor above 1 makes it taller than wide.
    return kit::ellipse(c, r, r * squash, n);
}
std::vector<Vec2> arcPts(Vec2 c, float r, float fromDeg, float toDeg, int n = 24) {
    return kit::arc(c, r, r, fromDeg, toDeg, n);
}
std::vector<Vec2> starPts(Vec2 c, float outer, float inner, int tips = 5, float turnDeg = 0) {
    return kit::star(c, outer, inner, tips, turnDeg);
}
/// A rounded rectangle centred on `c`, counter-clockwise.
std::vector<Vec2> roundRectPts(Vec2 c, Vec2 half, float radius, int seg = 6) {
    // Converts centre and half size into the two corners the kit expects. Centre (0, 0.62) with
    // half size (0.78, 0.22) runs from (-0.78, 0.40) to (0.78, 0.84).
    return kit::roundedRect(c - half, c + half, radius, seg);
}

// A line width of 0 also clears the outline colour, so the shape is drawn as a bare fill. Shadows,
// gloss and highlights rely on this.
VectorShape fill(std::vector<Vec2> pts, Color c, float line = kLine, Color outline = kInk) {
    VectorShape s;
    s.points = std::move(pts);
    s.fill = c;
    s.outline = line > 0 ? outline : Color{0, 0, 0, 0};
    s.outlineWidth = line;
    return s;
}

// The gradient runs vertically between two heights in art coordinates, not relative to the shape.
// When a shape is moved or resized, yTop and yBottom have to follow it.
VectorShape shaded(std::vector<Vec2> pts, Color top, Color bottom, float yTop, float yBottom,
                   float line = kLine) {
    VectorShape s = fill(std::move(pts), top, line);
    s.gradient = eng::VectorGradient{{0, yTop}, {0, yBottom}, top, bottom};
    return s;
}

VectorShape stroke(std::vector<Vec2> pts, Color c, float width) {
    VectorShape s;
    s.points = std::move(pts);
    // Leaves the path open; otherwise an arc or zigzag would get an extra line from its end back
    // to its start.
    s.closed = false;
    s.outline = c;
    s.outlineWidth = width;
    s.fill = Color{0, 0, 0, 0};
    return s;
}

/// The outline of a closed shape, without a fill (rims and rings).
VectorShape ring(std::vector<Vec2> pts, Color c, float width) {
    // Reuses fill with a transparent inside and the colour passed as the outline. The width must
    // be above 0, since fill would otherwise clear the outline too and nothing would show.
    VectorShape s = fill(std::move(pts), Color{0, 0, 0, 0}, width, c);
    return s;
}

/// One picture, built on the first call and shared afterwards.
eng::SpriteRef cached(eng::SpriteRef& slot, const char* name,
                      const std::function<void(VectorArt&)>& draw) {
    // The name and the drawing count only while the slot is empty; later calls return the stored
    // sprite and ignore both. Each picture therefore needs its own slot, and a drawing must not
    // depend on values that change between calls.
    if (!slot) {
        VectorArt art;
        art.name = name;
        draw(art);
        slot = eng::Sprite::create(std::move(art));
    }
    return slot;
}

/// A switch tile: a rounded square, bright when on and grey when off.
void tile(VectorArt& a, bool on, Color top, Color bottom) {
    // A dark copy set 0.08 lower goes down first and shows as a thick lower edge once the coloured
    // square covers the rest.
    a.add(fill(roundRectPts({0, -0.08f}, {1.0f, 1.0f}, 0.32f), kInk, 0));
    // When the switch is off, the greys replace both colour arguments, so callers pass empty
    // colours there.
    a.add(shaded(roundRectPts({0, 0}, {1.0f, 1.0f}, 0.32f), on ? top : kOffGrey,
                 on ? bottom : kOffGreyShade, 1.0f, -1.0f, 0.09f));
    // The soft gloss along the top.
    a.add(fill(roundRectPts({0, 0.62f}, {0.78f, 0.22f}, 0.2f), Color{1, 1, 1, 0.28f}, 0));
}

/// The red bar across a switch that is off.
void offSlash(VectorArt& a) {
    // The wide dark bar under the narrower red one leaves a rim of 0.07 on either side. Add the
    // slash after the symbol, or the symbol would cover it.
    a.add(stroke({{-0.66f, -0.66f}, {0.66f, 0.66f}}, kInk, 0.34f));
    a.add(stroke({{-0.66f, -0.66f}, {0.66f, 0.66f}}, kSlash, 0.2f));
}

void musicNote(VectorArt& a, Color c) {
    // Two eighth notes under one beam.
    a.add(fill({{-0.36f, -0.4f}, {-0.24f, -0.4f}, {-0.24f, 0.5f}, {-0.36f, 0.5f}}, c, 0.07f));
    // The right note sits 0.12 higher than the left one: stem, head and beam end all share that
    // step. Change them together, or the slanted beam no longer meets both stem tops.
    a.add(fill({{0.38f, -0.28f}, {0.5f, -0.28f}, {0.5f, 0.62f}, {0.38f, 0.62f}}, c, 0.07f));
    a.add(fill({{-0.36f, 0.4f}, {0.5f, 0.52f}, {0.5f, 0.74f}, {-0.36f, 0.62f}}, c, 0.07f));
    a.add(fill(circlePts({-0.5f, -0.45f}, 0.2f, 24, 0.75f), c, 0.07f));
    a.add(fill(circlePts({0.24f, -0.33f}, 0.2f, 24, 0.75f), c, 0.07f));
}

// The waves mark the sound as on; the off look leaves them out and relies on the grey tile and the
// slash.
void speaker(VectorArt& a, Color c, bool waves) {
    a.add(fill({{-0.7f, -0.24f},
                {-0.36f, -0.24f},
                {0.02f, -0.56f},
                {0.02f, 0.56f},
                {-0.36f, 0.24f},
                {-0.7f, 0.24f}},
               c, 0.07f));
    if (waves) {
        // Open strokes have a single colour, so each wave is drawn twice: dark at 0.17, then
        // coloured at 0.09, which leaves a rim of 0.04 on both sides.
        a.add(stroke(arcPts({0.02f, 0}, 0.32f, -45, 45, 12), kInk, 0.17f));
        a.add(stroke(arcPts({0.02f, 0}, 0.32f, -45, 45, 12), c, 0.09f));
        a.add(stroke(arcPts({0.02f, 0}, 0.58f, -48, 48, 16), kInk, 0.17f));
        a.add(stroke(arcPts({0.02f, 0}, 0.58f, -48, 48, 16), c, 0.09f));
    }
}

void phone(VectorArt& a, Color c, bool shaking) {
    a.add(fill(roundRectPts({0, 0}, {0.3f, 0.56f}, 0.1f), c, 0.07f));
    a.add(fill(roundRectPts({0, 0.04f}, {0.2f, 0.38f}, 0.05f), Color::hex(0x5B4E86), 0));
    a.add(fill(circlePts({0, -0.47f}, 0.05f, 12), Color::hex(0x5B4E86), 0));
    if (shaking) {
        // Both shake marks come from one zigzag, mirrored by the sign of side. They keep 0.46 to
        // 0.58 from the centre, clear of the phone's half width of 0.3.
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vec2> zig{{side * 0.46f, 0.34f},
                                  {side * 0.58f, 0.17f},
                                  {side * 0.46f, 0.0f},
                                  {side * 0.58f, -0.17f},
                                  {side * 0.46f, -0.34f}};
            a.add(stroke(zig, kInk, 0.15f));
            a.add(stroke(zig, c, 0.07f));
        }
    }
}

/// The circular arrow of retry: most of a circle and its head.
void circularArrow(VectorArt& a, Color c) {
    // The arc covers 270 degrees, from 110 round to 380, and leaves a gap between 20 and 110. The
    // end is written as 380 rather than 20 so that the angle keeps rising along the sweep.
    a.add(stroke(arcPts({0, 0}, 0.5f, 110, 380, 30), kInk, 0.3f));
    a.add(stroke(arcPts({0, 0}, 0.5f, 110, 380, 30), c, 0.17f));
    // Finds the arc's starting point, about (-0.17, 0.47), from which the head's corners are
    // measured. The angle and the radius 0.5 repeat the values of the strokes above and have to
    // change with them.
    float a0 = 110 * eng::kDegToRad;
    Vec2 tip{std::cos(a0) * 0.5f, std::sin(a0) * 0.5f};
    // The head points along the arc's start, counter-clockwise backwards.
    a.add(fill({{tip.x - 0.3f, tip.y + 0.06f},
                {tip.x + 0.1f, tip.y + 0.34f},
                {tip.x + 0.16f, tip.y - 0.24f}},
               c, 0.07f));
}

// Only the walls take the given colour; the roof and door have fixed ones. The roof comes after
// the walls so that its lower ends cover their upper corners.
void house(VectorArt& a, Color c) {
    a.add(fill({{-0.5f, -0.55f}, {0.5f, -0.55f}, {0.5f, 0.1f}, {-0.5f, 0.1f}}, c, 0.08f));
    a.add(fill(
        {{-0.72f, 0.06f}, {0, 0.68f}, {0.72f, 0.06f}, {0.6f, -0.04f}, {0, 0.48f}, {-0.6f, -0.04f}},
        Color::hex(0xF0444F), 0.08f));
    a.add(fill(roundRectPts({0, -0.32f}, {0.15f, 0.24f}, 0.06f), Color::hex(0x8A5A2B), 0.06f));
}

} // namespace

// ---- HUD icons ----------------------------------------------------------------------------

eng::SpriteRef starIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudStar", [](VectorArt& a) {
        a.add(shaded(starPts({0, -0.02f}, 1.0f, 0.46f), kGold, kGoldDeep, 0.9f, -0.8f, 0.13f));
        // A smaller star without an outline, moved up and to the left, serves as the highlight.
        a.add(fill(starPts({-0.08f, 0.1f}, 0.5f, 0.22f), kGoldLight, 0));
    });
}

eng::SpriteRef goalFlagIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudGoalFlag", [](VectorArt& a) {
        a.add(fill(roundRectPts({-0.62f, -0.05f}, {0.08f, 0.95f}, 0.06f), Color::hex(0xC9A56B)));
        a.add(fill({{-0.55f, 0.9f}, {0.85f, 0.78f}, {0.78f, 0.02f}, {-0.55f, 0.12f}}, kWhite));
        // Checks, drawn as dark squares on the white cloth.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                // Skips every cell whose row and column add up to an odd number, which leaves 6
                // dark squares out of 12.
                if ((row + col) % 2) continue;
                // Four columns of 0.35 span the cloth's top edge, from -0.55 to 0.85.
                float x0 = -0.55f + 0.35f * float(col), x1 = x0 + 0.35f;
                // Each column starts 0.028 lower than the one before, following the slope of the
                // cloth. Row 1, column 3 starts at x 0.5 and y 0.12 + 0.26 - 0.084 = 0.296. A
                // square's right side drops by the same 0.028, so neighbouring columns line up.
                float y0 = 0.12f + 0.26f * float(row) - 0.028f * float(col);
                float y1 = y0 + 0.26f;
                a.add(fill({{x0, y0}, {x1, y0 - 0.028f}, {x1, y1 - 0.028f}, {x0, y1}}, kInk, 0));
            }
        a.add(fill(circlePts({-0.62f, 0.95f}, 0.13f, 16), kGold, 0.07f));
    });
}

eng::SpriteRef runnerIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudBoot", [](VectorArt& a) {
        // A winged running shoe.
        a.add(shaded({{-0.9f, -0.55f},
                      {0.95f, -0.55f},
                      {0.95f, -0.2f},
                      {0.5f, -0.05f},
                      {0.1f, 0.05f},
                      {-0.05f, 0.55f},
                      {-0.7f, 0.55f},
                      {-0.8f, 0.0f}},
                     Color::hex(0x57C7FF), Color::hex(0x2D86E0), 0.55f, -0.55f));
        // The sole is slightly wider than the shoe and drawn after it, which hides the shoe's
        // lower outline.
        a.add(fill({{-0.92f, -0.62f}, {0.98f, -0.62f}, {0.98f, -0.45f}, {-0.92f, -0.45f}}, kWhite,
                   0.08f));
        // The wing follows the body so that it lies over the heel and sticks out behind it.
        a.add(fill({{-0.7f, 0.32f},
                    {-1.0f, 0.62f},
                    {-0.62f, 0.52f},
                    {-0.98f, 0.88f},
                    {-0.45f, 0.66f},
                    {-0.55f, 0.32f}},
                   kWhite, 0.08f));
        a.add(stroke({{-0.1f, 0.18f}, {0.2f, 0.02f}}, kInk, 0.07f));
        a.add(stroke({{-0.2f, 0.36f}, {0.08f, 0.2f}}, kInk, 0.07f));
    });
}

eng::SpriteRef magicIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudMagic", [](VectorArt& a) {
        a.add(fill({{-0.9f, -0.78f}, {-0.72f, -0.92f}, {0.18f, 0.02f}, {0.02f, 0.16f}},
                   Color::hex(0x8A4FE0)));
        // Drawn after the wand so that the star hides the wand's upper end. Its gradient, 0.9 down
        // to -0.2, is set to the star's own height rather than to the whole picture.
        a.add(shaded(starPts({0.32f, 0.32f}, 0.62f, 0.28f), Color::hex(0xFFE98A), kGoldDeep, 0.9f,
                     -0.2f));
        a.add(fill(starPts({0.82f, -0.42f}, 0.2f, 0.07f, 4), kWhite, 0.05f));
        a.add(fill(starPts({-0.5f, 0.66f}, 0.16f, 0.06f, 4), kWhite, 0.05f));
    });
}

eng::SpriteRef questScrollIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudQuestScroll", [](VectorArt& a) {
        a.add(shaded({{-0.62f, -0.72f}, {0.62f, -0.72f}, {0.62f, 0.72f}, {-0.62f, 0.72f}},
                     Color::hex(0xFFF1D0), Color::hex(0xF2D29B), 0.7f, -0.7f));
        // The rods cover the sheet's cut edges: the upper one spans 0.64 to 0.92, while the paper
        // ends at 0.72.
        a.add(fill(roundRectPts({0, 0.78f}, {0.78f, 0.14f}, 0.12f), Color::hex(0xC98A3D)));
        a.add(fill(roundRectPts({0, -0.78f}, {0.78f, 0.14f}, 0.12f), Color::hex(0xC98A3D)));
        a.add(fill({{-0.1f, -0.05f}, {0.1f, -0.05f}, {0.14f, 0.48f}, {-0.14f, 0.48f}},
                   Color::hex(0xF0444F), 0.06f));
        a.add(fill(circlePts({0, -0.32f}, 0.11f, 16), Color::hex(0xF0444F), 0.06f));
    });
}

eng::SpriteRef questCompleteSeal() {
    static eng::SpriteRef s;
    return cached(s, "HudQuestSeal", [](VectorArt& a) {
        // Sixteen tips with an inner radius of 0.86 against 1.0 give a notched rim rather than a
        // pointed star.
        a.add(shaded(starPts({0, 0}, 1.0f, 0.86f, 16), Color::hex(0xFF6B6B), Color::hex(0xD8304A),
                     1.0f, -1.0f, 0.1f));
        a.add(ring(circlePts({0, 0}, 0.7f, 40), Color{1, 1, 1, 0.85f}, 0.07f));
    });
}

// ---- Pause button -------------------------------------------------------------------------

eng::SpriteRef pauseIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudPause", [](VectorArt& a) {
        a.add(fill(circlePts({0, -0.07f}, 1.0f), kInk, 0));
        a.add(shaded(circlePts({0, 0}, 1.0f), kWhite, Color::hex(0xE4DDF2), 1, -1, 0.12f));
        a.add(fill(roundRectPts({-0.24f, 0}, {0.13f, 0.44f}, 0.07f), kInk, 0));
        a.add(fill(roundRectPts({0.24f, 0}, {0.13f, 0.44f}, 0.07f), kInk, 0));
    });
}

eng::SpriteRef playIcon() {
    static eng::SpriteRef s;
    return cached(s, "HudPlay", [](VectorArt& a) {
        // Same two discs as in pauseIcon, in size and place, so the button does not jump when one
        // look replaces the other.
        a.add(fill(circlePts({0, -0.07f}, 1.0f), kInk, 0));
        a.add(shaded(circlePts({0, 0}, 1.0f), Color::hex(0x8BE36A), Color::hex(0x3FB34F), 1, -1,
                     0.12f));
        // The triangle is centred by its centroid, not its bounding box: (-0.26 - 0.26 + 0.52) / 3
        // = 0. It therefore reaches further to the right than to the left.
        a.add(fill({{-0.26f, -0.48f}, {0.52f, 0}, {-0.26f, 0.48f}}, kWhite, 0.09f));
    });
}

// ---- Pause panel --------------------------------------------------------------------------

namespace {

/// A globe of meridians and parallels, `r` in radius: the sign for "language" everywhere.
void globe(VectorArt& a, float r, Color sea, Color seaShade, Color lines) {
    a.add(shaded(circlePts({0, 0}, r), sea, seaShade, r, -r, 0.07f));
    // Line width follows the radius, about 0.04 at 0.46 and 0.056 at 0.62, while the rim around
    // the globe stays at 0.07.
    const float w = r * 0.09f;
    // The squash of 1 / 0.45 cancels the narrower radius vertically, so this ellipse is 0.45 r
    // wide and r high on each side and meets both poles.
    a.add(ring(circlePts({0, 0}, r * 0.45f, 40, 1 / 0.45f), lines, w));
    a.add(stroke({{0, -r}, {0, r}}, lines, w));
    a.add(stroke({{-r, 0}, {r, 0}}, lines, w));
    for (float y : {-0.55f, 0.55f}) {
        // Half the chord of the circle at this height, cut to 96 percent so that the line stops
        // short of the rim. For r 0.62 and y 0.55 that is 0.62 * 0.835 * 0.96, about 0.50. Heights
        // must stay within -1 to 1 for the square root.
        const float half = r * std::sqrt(1 - y * y) * 0.96f;
        a.add(stroke({{-half, r * y}, {half, r * y}}, lines, w));
    }
}

} // namespace

eng::SpriteRef promptArrow() {
    static eng::SpriteRef s;
    return cached(s, "PromptArrow", [](VectorArt& a) {
        // The art points straight down, and without an outline its flat upper edge can join a
        // bubble with no line between them.
        a.add(fill({{-0.9f, 0.6f}, {0, -0.75f}, {0.9f, 0.6f}}, Color::hex(0xFFF7E8), 0));
    });
}

eng::SpriteRef playButtonRing() {
    static eng::SpriteRef s;
    return cached(s, "PlayButtonRing", [](VectorArt& a) {
        // Both rings share one radius, so the white one lies in the middle of the dark one with
        // 0.025 of ink on either side. That keeps the ring visible on light and dark scenery
        // alike.
        a.add(ring(circlePts({0, 0}, 0.94f, 64), kInk, 0.1f));
        a.add(ring(circlePts({0, 0}, 0.94f, 64), kWhite, 0.05f));
    });
}

eng::SpriteRef languageIcon() {
    static eng::SpriteRef s;
    return cached(s, "LanguageIcon", [](VectorArt& a) {
        globe(a, 0.46f, Color::hex(0x8ADAFF), Color::hex(0x2D86E0), kWhite);
    });
}

eng::SpriteRef languageSwitchIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchLanguage", [](VectorArt& a) {
        // Drawn as on in every case, since choosing a language has no off state.
        tile(a, true, Color::hex(0xFFD66B), Color::hex(0xF29A1A));
        globe(a, 0.62f, Color::hex(0x8ADAFF), Color::hex(0x2D86E0), kWhite);
    });
}

eng::SpriteRef musicOnIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchMusicOn", [](VectorArt& a) {
        tile(a, true, Color::hex(0xFF9BD2), Color::hex(0xE0509A));
        musicNote(a, kWhite);
    });
}

eng::SpriteRef musicOffIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchMusicOff", [](VectorArt& a) {
        tile(a, false, {}, {});
        // The off looks follow one order, tile, then a pale symbol, then the slash, so that the
        // bar crosses the symbol.
        musicNote(a, Color::hex(0xEDEAF4));
        offSlash(a);
    });
}

eng::SpriteRef soundOnIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchSoundOn", [](VectorArt& a) {
        tile(a, true, Color::hex(0x7FD8FF), Color::hex(0x2D86E0));
        speaker(a, kWhite, true);
    });
}

eng::SpriteRef soundOffIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchSoundOff", [](VectorArt& a) {
        tile(a, false, {}, {});
        speaker(a, Color::hex(0xEDEAF4), false);
        offSlash(a);
    });
}

eng::SpriteRef vibrationOnIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchVibrationOn", [](VectorArt& a) {
        tile(a, true, Color::hex(0xA6EC7E), Color::hex(0x3FB34F));
        phone(a, kWhite, true);
    });
}

eng::SpriteRef vibrationOffIcon() {
    static eng::SpriteRef s;
    return cached(s, "SwitchVibrationOff", [](VectorArt& a) {
        tile(a, false, {}, {});
        phone(a, Color::hex(0xEDEAF4), false);
        offSlash(a);
    });
}

eng::SpriteRef retryIcon() {
    static eng::SpriteRef s;
    return cached(s, "IconRetry", [](VectorArt& a) { circularArrow(a, kWhite); });
}

eng::SpriteRef homeIcon() {
    static eng::SpriteRef s;
    return cached(s, "IconHome", [](VectorArt& a) { house(a, kCream); });
}

// ---- Play buttons -------------------------------------------------------------------------

namespace {

void roundBody(VectorArt& a, Color top, Color bottom) {
    // The translucent shadow is larger than the body and set lower, so it reaches -1.06 while the
    // body's edge is at -0.96. At the top the body covers it.
    a.add(fill(circlePts({0, -0.06f}, 1.0f, 48), Color{0.08f, 0.05f, 0.16f, 0.45f}, 0));
    a.add(shaded(circlePts({0, 0}, 0.96f, 48), top, bottom, 0.96f, -0.96f, 0.1f));
    a.add(ring(circlePts({0, 0}, 0.82f, 48), Color{1, 1, 1, 0.55f}, 0.05f));
    // The gloss is a flat ellipse from about 0.30 to 0.74 in height, which keeps it inside the
    // light ring at 0.82.
    a.add(fill(circlePts({0, 0.52f}, 0.52f, 32, 0.42f), Color{1, 1, 1, 0.3f}, 0));
}

} // namespace

eng::SpriteRef jumpButtonBody() {
    static eng::SpriteRef s;
    return cached(s, "PlayButtonJump",
                  [](VectorArt& a) { roundBody(a, Color::hex(0x7FD8FF), Color::hex(0x2D6FE0)); });
}

eng::SpriteRef attackButtonBody() {
    static eng::SpriteRef s;
    return cached(s, "PlayButtonAttack",
                  [](VectorArt& a) { roundBody(a, Color::hex(0xFF9A7A), Color::hex(0xE0344F)); });
}

eng::SpriteRef jumpIcon() {
    static eng::SpriteRef s;
    // Both chevrons share one outline, shifted by 0.6. Each is 0.5 thick at the middle, so 0.1
    // remains between the lower tip at 0.08 and the upper notch at 0.18.
    return cached(s, "IconJump", [](VectorArt& a) {
        // Two chevrons: the jump and the double jump.
        for (float y : {-0.42f, 0.18f})
            a.add(fill({{-0.72f, y - 0.2f},
                        {0, y + 0.5f},
                        {0.72f, y - 0.2f},
                        {0.46f, y - 0.44f},
                        {0, y},
                        {-0.46f, y - 0.44f}},
                       kWhite, 0.12f));
    });
}

eng::SpriteRef attackIcon() {
    static eng::SpriteRef s;
    return cached(s, "IconSword", [](VectorArt& a) {
        // A sword from lower left to upper right.
        a.add(shaded(
            {{-0.3f, -0.14f}, {0.62f, 0.78f}, {0.82f, 0.82f}, {0.78f, 0.62f}, {-0.14f, -0.3f}},
            kWhite, Color::hex(0xC9D6E8), 0.8f, -0.3f));
        // The parts go on from blade to pommel: the guard hides the blade's lower end, and the
        // pommel hides the end of the grip.
        a.add(fill({{-0.56f, 0.02f}, {-0.02f, -0.52f}, {0.06f, -0.44f}, {-0.48f, 0.1f}}, kGold));
        a.add(fill({{-0.42f, -0.3f}, {-0.3f, -0.42f}, {-0.62f, -0.74f}, {-0.74f, -0.62f}},
                   Color::hex(0x8A5A2B)));
        a.add(fill(circlePts({-0.76f, -0.76f}, 0.13f, 16), kGold));
    });
}

eng::SpriteRef magicalButtonBody() {
    static eng::SpriteRef s;
    return cached(s, "MagicalButton", [](VectorArt& a) {
        // A soft twelve-pointed star forms the glow. Its inner radius equals the disc's 0.8, so
        // the rays show between 0.8 and 1.0; enlarging the disc would swallow them. The turn of 15
        // degrees is half the 30 between two tips.
        a.add(fill(starPts({0, 0}, 1.0f, 0.8f, 12, 15), Color{1, 0.93f, 0.55f, 0.6f}, 0));
        a.add(fill(circlePts({0, -0.06f}, 0.82f, 48), Color{0.08f, 0.05f, 0.16f, 0.45f}, 0));
        // The layers match roundBody, but on a smaller disc that leaves room for the rays, so the
        // ring and gloss have their own sizes here.
        a.add(shaded(circlePts({0, 0}, 0.8f, 48), Color::hex(0xE3B8FF), Color::hex(0x7A2FD8), 0.8f,
                     -0.8f, 0.1f));
        a.add(ring(circlePts({0, 0}, 0.68f, 48), Color::hex(0xFFE98A, 0.9f), 0.06f));
        a.add(fill(circlePts({0, 0.42f}, 0.42f, 32, 0.4f), Color{1, 1, 1, 0.3f}, 0));
    });
}

} // namespace content::hud
