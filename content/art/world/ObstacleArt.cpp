// Obstacles: two or three still pictures per map, each about one unit wide at scale 1 with its
// base on y = 0 (like the enemies), in colours that stand apart from the map's floor.
#include "content/art/ArtKit.h"
#include "content/art/world/StagePalette.h"
#include "content/art/world/WorldArtBuild.h"

#include <cmath>
#include <string>

namespace content::art::world::build {

using namespace kit;

namespace {

constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}

/// The obstacles' ink line on screen, game units.
constexpr float kLineWorld = 0.065f;

// What a drawing function hands to obstacle(): the shapes in unscaled units, the factor they are
// meant to be shown at, and a body box in those same unscaled units. The box is written by hand in
// each function, so a changed silhouette doesn't change it.
struct Drawn {
    eng::VectorArt art;
    float scale;
    Vec2 bodyBox;
};

// The cap colour is read only when capped is true; lavaRock() passes false and simply repeats the
// rock colour in its place.
Drawn boulder(float scale, Color stone, Color cap, bool capped) {
    // Dividing by the scale cancels the later enlargement, so large and small obstacles get
    // equally thick ink. At scale 1.6 L is about 0.0406, which grows back to 0.065 on screen.
    // Detail strokes are fractions or multiples of L for the same reason.
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    Points rock = smooth({{-0.48f, 0.04f},
                          {-0.5f, 0.36f},
                          {-0.26f, 0.66f},
                          {0.12f, 0.72f},
                          {0.44f, 0.5f},
                          {0.5f, 0.12f},
                          {0.1f, 0.0f}},
                         4);
    a.add(paint(rock, stone, L, 0.32f, kWorldShade));
    a.add(flat(smooth({{-0.3f, 0.5f}, {-0.1f, 0.64f}, {0.2f, 0.62f}, {0.05f, 0.5f}}, 3),
               tint(stone, 0.22f)));
    a.add(stroke({{0.1f, 0.3f}, {0.22f, 0.2f}, {0.2f, 0.08f}}, L * 0.6f,
                 shade(stone, 0.45f, kWorldShade)));
    // Added after the rock so that it lies over the top edge: its crest at 0.76 rises above the
    // rock's 0.72, while its lower edge, 0.46 to 0.58, runs across the stone face.
    if (capped)
        a.add(paint(smooth({{-0.4f, 0.46f},
                            {-0.2f, 0.7f},
                            {0.14f, 0.76f},
                            {0.42f, 0.54f},
                            {0.2f, 0.52f},
                            {-0.1f, 0.58f}},
                           4),
                    cap, L, 0.15f, kWorldShade));
    return {a, scale, {0.9f, 0.65f}};
}

Drawn stump(float scale, Color bark, Color wood, Color extra) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint({{-0.5f, 0.0f},
                 {-0.36f, 0.1f},
                 {-0.34f, 0.62f},
                 {0.34f, 0.62f},
                 {0.36f, 0.1f},
                 {0.5f, 0.0f}},
                bark, L, 0.3f, kWorldShade));
    // The cut face is centred on the trunk's top edge, y = 0.62, and its 0.34 half width equals
    // the trunk's there. Change one and the other must follow, or the face no longer meets the
    // corners.
    a.add(paint(ellipse({0, 0.62f}, 0.34f, 0.1f, 22), wood, L, 0.1f, kWorldShade));
    // The fill is fully transparent, so the two growth rings leave the wood colour beneath them
    // visible.
    a.add(outlined(ellipse({0, 0.62f}, 0.2f, 0.055f, 18), Color{0, 0, 0, 0},
                   shade(wood, 0.3f, kWorldShade), L * 0.5f));
    a.add(outlined(ellipse({0, 0.62f}, 0.08f, 0.025f, 12), Color{0, 0, 0, 0},
                   shade(wood, 0.3f, kWorldShade), L * 0.5f));
    for (float x : {-0.2f, 0.05f, 0.22f})
        a.add(stroke({{x, 0.5f}, {x + 0.02f, 0.12f}}, L * 0.6f, shade(bark, 0.4f, kWorldShade)));
    // A mushroom growing from its side.
    a.add(paint(rect({0.32f, 0.12f}, {0.38f, 0.26f}), h(0xf4e6c8), L * 0.7f, 0.1f, kWorldShade));
    // The cap starts at y = 0.24, just under the stem's top at 0.26, so the overlap leaves no gap
    // between them.
    a.add(paint(Path({0.24f, 0.24f}).quad({0.35f, 0.42f}, {0.48f, 0.24f}, 8).done(), extra,
                L * 0.7f, 0.2f, kWorldShade));
    return {a, scale, {0.8f, 0.62f}};
}

Drawn log(float scale, Color bark, Color wood, Color moss) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint(roundedRect({-0.5f, 0.0f}, {0.36f, 0.5f}, 0.12f, 3), bark, L, 0.3f, kWorldShade));
    // The sawn end closes the bark's right side: centred at x = 0.36, where the bark stops, with a
    // half height of 0.25 to match the bark's 0.5. Its 0.14 half width brings the log out to x =
    // 0.5, one unit wide in total.
    a.add(paint(ellipse({0.36f, 0.25f}, 0.14f, 0.25f, 20), wood, L, 0.1f, kWorldShade));
    a.add(outlined(ellipse({0.36f, 0.25f}, 0.07f, 0.13f, 14), Color{0, 0, 0, 0},
                   shade(wood, 0.3f, kWorldShade), L * 0.5f));
    // The moss runs right along a raised upper curve, then turns back along a lower one that ends
    // at x = -0.1; the closing edge from there to the start forms the rest of its underside.
    a.add(paint(Path({-0.46f, 0.44f})
                    .quad({-0.1f, 0.6f}, {0.26f, 0.46f}, 8)
                    .quad({0.1f, 0.42f}, {-0.1f, 0.5f}, 4)
                    .done(),
                moss, L * 0.7f, 0.2f, kWorldShade));
    for (float x : {-0.3f, -0.05f, 0.16f})
        a.add(stroke({{x, 0.38f}, {x + 0.08f, 0.1f}}, L * 0.6f, shade(bark, 0.4f, kWorldShade)));
    return {a, scale, {0.95f, 0.5f}};
}

Drawn toadstool(float scale, Color cap, Color stem) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint(Path({-0.14f, 0.0f})
                    .quad({-0.1f, 0.3f}, {-0.12f, 0.56f}, 6)
                    .to({0.12f, 0.56f})
                    .quad({0.1f, 0.3f}, {0.16f, 0.0f}, 6)
                    .done(),
                stem, L, 0.2f, kWorldShade));
    // Added after the stem to hide its flat top: the stem reaches y = 0.56, while the cap's lower
    // rim sags to 0.49 in the middle.
    a.add(paint(Path({-0.5f, 0.52f})
                    .cubic({-0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.52f}, 14)
                    .quad({0, 0.46f}, {-0.5f, 0.52f}, 6)
                    .done(),
                cap, L, 0.28f, kWorldShade));
    for (Vec2 c : {Vec2{-0.2f, 0.74f}, Vec2{0.12f, 0.82f}, Vec2{0.3f, 0.64f}, Vec2{-0.36f, 0.6f}})
        a.add(flat(ellipse(c, 0.07f, 0.05f, 10), tint(cap, 0.75f)));
    return {a, scale, {0.8f, 0.8f}};
}

Drawn crystalRock(float scale, Color rock, Color gem, Color gem2) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    // A faint halo, placed first so that it stays behind the crystals. Its centre height equals
    // its radius, 0.55, so it touches y = 0 without dipping below the base.
    a.add(flat(circle({0.05f, 0.55f}, 0.55f, 24), gem.withAlpha(0.15f)));
    // Builds one crystal from its foot b, with half width 0.24 of its height. The tip moves
    // sideways by the full lean and the shoulders, at three quarters of the height, by 0.6 of it.
    // The tall one, 0.95 high from (0.14, 0.22) with lean 0.08, has its tip at (0.22, 1.17).
    auto shard = [&](Vec2 b, float hgt, float lean, Color c) {
        float w = hgt * 0.24f;
        a.add(paint({{b.x - w, b.y},
                     {b.x + w, b.y},
                     {b.x + w + lean * 0.6f, b.y + hgt * 0.75f},
                     {b.x + lean, b.y + hgt},
                     {b.x - w + lean * 0.6f, b.y + hgt * 0.75f}},
                    c, L, 0.35f, kWorldShade));
        a.add(flat({{b.x - w * 0.2f, b.y + 0.04f},
                    {b.x + w * 0.25f, b.y + 0.04f},
                    {b.x + lean * 0.9f, b.y + hgt * 0.9f}},
                   tint(c, 0.55f)));
    };
    shard({-0.16f, 0.2f}, 0.7f, -0.12f, gem2);
    // The tallest crystal comes between its neighbours in drawing order: it overlaps the left one
    // and is overlapped by the right one.
    shard({0.14f, 0.22f}, 0.95f, 0.08f, gem);
    shard({0.32f, 0.2f}, 0.5f, 0.16f, gem2);
    // The rock goes on last because the crystals' flat feet sit at y = 0.2 to 0.22, behind its
    // upper edge; drawn earlier, it would leave them showing.
    a.add(paint(smooth({{-0.5f, 0.02f},
                        {-0.44f, 0.3f},
                        {-0.1f, 0.38f},
                        {0.3f, 0.34f},
                        {0.5f, 0.14f},
                        {0.2f, 0.0f}},
                       3),
                rock, L, 0.3f, kWorldShade));
    return {a, scale, {0.9f, 0.9f}};
}

Drawn stalagmite(float scale, Color rock) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint({{-0.5f, 0.0f},
                 {0.5f, 0.0f},
                 {0.3f, 0.3f},
                 {0.16f, 0.8f},
                 {0.04f, 1.2f},
                 {-0.1f, 0.85f},
                 {-0.3f, 0.35f}},
                rock, L, 0.3f, kWorldShade));
    a.add(flat({{-0.14f, 0.1f}, {0.0f, 0.1f}, {0.02f, 1.0f}}, tint(rock, 0.3f)));
    // The ends move inwards with height to follow the taper: the lower ridge starts at x = -0.21
    // and ends at 0.22, the upper one runs from -0.12 to 0.16.
    for (float y : {0.3f, 0.6f})
        a.add(stroke({{-0.3f + y * 0.3f, y}, {0.28f - y * 0.2f, y + 0.04f}}, L * 0.6f,
                     shade(rock, 0.4f, kWorldShade)));
    return {a, scale, {0.7f, 1.0f}};
}

Drawn barrelCactus(float scale, Color green, Color flower) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint(smooth({{-0.42f, 0.02f},
                        {-0.46f, 0.4f},
                        {-0.3f, 0.72f},
                        {0.0f, 0.8f},
                        {0.3f, 0.72f},
                        {0.46f, 0.4f},
                        {0.42f, 0.02f}},
                       4),
                green, L, 0.3f, kWorldShade));
    // The factors bend the outer ribs along with the body: for x = 0.24 the rib passes 0.288 near
    // the ground, 0.336 at y = 0.4 and 0.192 near the top. The middle rib stays straight, since
    // zero times any factor is zero.
    for (float x : {-0.24f, 0.0f, 0.24f})
        a.add(stroke(smoothOpen({{x * 1.2f, 0.05f}, {x * 1.4f, 0.4f}, {x * 0.8f, 0.74f}}), L * 0.7f,
                     shade(green, 0.35f, kWorldShade)));
    // Nine spines on an arch: x goes from -0.34 to 0.34 in equal steps, while the half sine lifts
    // y from 0.25 at the ends to 0.65 at i = 4. The divisor 8 is the last index, so changing the
    // count means changing it and the x step too.
    for (int i = 0; i < 9; ++i) {
        float x = -0.34f + 0.085f * float(i),
              y = 0.25f + 0.4f * std::sin(eng::kPi * float(i) / 8.0f);
        a.add(stroke({{x, y}, {x + 0.05f, y + 0.06f}}, L * 0.4f, h(0xfff6d0)));
    }
    a.add(paint(star({0.0f, 0.84f}, 0.15f, 0.07f, 6), flower, L * 0.7f, 0.2f, kWorldShade));
    a.add(flat(circle({0.0f, 0.84f}, 0.05f, 8), h(0xffe66a)));
    return {a, scale, {0.85f, 0.8f}};
}

Drawn clayPot(float scale, Color clay, Color paintC) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    Points pot = Path({-0.16f, 0.0f})
                     .to({0.16f, 0.0f})
                     .cubic({0.5f, 0.1f}, {0.52f, 0.55f}, {0.2f, 0.78f}, 12)
                     .to({0.2f, 0.9f})
                     .to({0.28f, 0.96f})
                     .to({-0.28f, 0.96f})
                     .to({-0.2f, 0.9f})
                     .to({-0.2f, 0.78f})
                     .cubic({-0.52f, 0.55f}, {-0.5f, 0.1f}, {-0.16f, 0.0f}, 12)
                     .done();
    // The last curve ends on the path's starting point, so the repeated point is dropped to keep a
    // zero-length edge out of the outline.
    pot.pop_back();
    a.add(paint(pot, clay, L, 0.3f, kWorldShade));
    // The band's ends at 0.43 are fitted to the belly, which reaches about 0.4275 at the middle of
    // its curve. They don't follow the outline if its control points change.
    a.add(stroke({{-0.43f, 0.42f}, {0.43f, 0.42f}}, L * 1.4f, paintC));
    for (int i = 0; i < 5; ++i) {
        float x = -0.3f + 0.15f * float(i);
        a.add(flat({{x - 0.05f, 0.52f}, {x + 0.05f, 0.52f}, {x, 0.6f}}, paintC));
    }
    a.add(flat(ellipse({-0.18f, 0.3f}, 0.06f, 0.16f, 12), tint(clay, 0.3f)));
    return {a, scale, {0.85f, 0.95f}};
}

Drawn iceBlock(float scale, Color ice) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint(roundedRect({-0.46f, 0.0f}, {0.46f, 0.86f}, 0.08f, 3), ice.withAlpha(0.92f), L,
                0.25f, kWorldShade));
    a.add(flat({{-0.38f, 0.76f}, {0.38f, 0.76f}, {0.3f, 0.86f}, {-0.3f, 0.86f}}, h(0xffffff)));
    a.add(
        flat({{-0.3f, 0.12f}, {-0.2f, 0.12f}, {-0.05f, 0.66f}, {-0.15f, 0.66f}}, tint(ice, 0.6f)));
    a.add(flat({{-0.08f, 0.12f}, {-0.03f, 0.12f}, {0.1f, 0.5f}, {0.05f, 0.5f}}, tint(ice, 0.6f)));
    a.add(stroke({{0.2f, 0.6f}, {0.28f, 0.44f}, {0.22f, 0.3f}}, L * 0.6f,
                 shade(ice, 0.3f, kWorldShade)));
    return {a, scale, {0.9f, 0.85f}};
}

Drawn lavaRock(float scale, Color rock, Color lava) {
    // Reuses the plain boulder, including its scale and body box, and lays the cracks on top; the
    // crack points are therefore tied to the boulder's outline.
    Drawn d = boulder(scale, rock, rock, false);
    const float L = kLineWorld / scale;
    for (Points crack : {Points{{-0.3f, 0.5f}, {-0.16f, 0.34f}, {-0.22f, 0.14f}},
                         Points{{0.1f, 0.62f}, {0.2f, 0.42f}, {0.12f, 0.26f}, {0.26f, 0.1f}}}) {
        // Two passes over the same points make the glow: a wide, mostly transparent stroke first,
        // then a narrow pale core. At display size they are 0.143 and 0.0585 wide. In reverse
        // order the wide stroke would tint the core.
        d.art.add(stroke(crack, L * 2.2f, lava.withAlpha(0.35f)));
        d.art.add(stroke(crack, L * 0.9f, tint(lava, 0.35f)));
    }
    return d;
}

Drawn obsidianSpire(float scale, Color glass, Color glow) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    // The halo must precede the glass to stay behind it. With centre height and radius both 0.5 it
    // rests on y = 0, and it reaches slightly past the spire's 0.46 half width.
    a.add(flat(circle({0.0f, 0.5f}, 0.5f, 20), glow.withAlpha(0.14f)));
    a.add(paint({{-0.46f, 0.0f},
                 {0.46f, 0.0f},
                 {0.3f, 0.4f},
                 {0.18f, 1.05f},
                 {-0.02f, 0.7f},
                 {-0.16f, 0.95f},
                 {-0.3f, 0.35f}},
                glass, L, 0.2f, kWorldShade));
    a.add(flat({{0.02f, 0.1f}, {0.14f, 0.1f}, {0.17f, 0.9f}}, tint(glass, 0.35f)));
    a.add(stroke({{-0.3f, 0.12f}, {-0.18f, 0.42f}, {-0.2f, 0.7f}}, L * 0.9f, glow));
    return {a, scale, {0.8f, 0.95f}};
}

Drawn mushrooms(float scale, Color cap, Color stem) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    // Draws one mushroom standing at b, with its dimensions multiplied by s. The ink width L is
    // not multiplied, so small and large ones share one line weight. The stem runs to 0.4 s and
    // the cap begins at 0.36 s, which hides the join.
    auto one = [&](Vec2 b, float s) {
        a.add(paint(rect({b.x - 0.06f * s, b.y}, {b.x + 0.06f * s, b.y + 0.4f * s}), stem, L, 0.15f,
                    kWorldShade));
        a.add(paint(Path({b.x - 0.26f * s, b.y + 0.36f * s})
                        .cubic({b.x - 0.26f * s, b.y + 0.7f * s}, {b.x + 0.26f * s, b.y + 0.7f * s},
                               {b.x + 0.26f * s, b.y + 0.36f * s}, 10)
                        .done(),
                    cap, L, 0.25f, kWorldShade));
        a.add(flat(circle({b.x - 0.08f * s, b.y + 0.52f * s}, 0.045f * s, 8), h(0xfff6ea)));
        a.add(flat(circle({b.x + 0.1f * s, b.y + 0.46f * s}, 0.035f * s, 8), h(0xfff6ea)));
    };
    one({-0.22f, 0.0f}, 1.0f);
    one({0.24f, 0.0f}, 1.35f);
    // The smallest comes last so that it stands in front of the other two, in the space between
    // them.
    one({0.0f, 0.0f}, 0.7f);
    return {a, scale, {0.95f, 0.85f}};
}

Drawn crate(float scale, Color wood, Color iron) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    a.add(paint(rect({-0.46f, 0.0f}, {0.46f, 0.9f}), wood, L, 0.25f, kWorldShade));
    for (float y : {0.05f, 0.75f})
        a.add(paint(rect({-0.46f, y}, {0.46f, y + 0.12f}), shade(wood, 0.15f, kWorldShade),
                    L * 0.7f, 0.1f, kWorldShade));
    // The brace spans exactly the space between the planks: the lower one ends at 0.05 + 0.12 =
    // 0.17 and the upper one begins at 0.75.
    a.add(paint({{-0.4f, 0.17f}, {-0.28f, 0.17f}, {0.4f, 0.75f}, {0.28f, 0.75f}},
                shade(wood, 0.1f, kWorldShade), L * 0.7f, 0.1f, kWorldShade));
    // The rivet heights are the planks' centre lines, 0.11 and 0.81, so they must move with the
    // planks.
    for (Vec2 c :
         {Vec2{-0.38f, 0.11f}, Vec2{0.38f, 0.11f}, Vec2{-0.38f, 0.81f}, Vec2{0.38f, 0.81f}})
        a.add(flat(circle(c, 0.03f, 8), iron));
    return {a, scale, {0.9f, 0.9f}};
}

Drawn barrel(float scale, Color wood, Color iron) {
    const float L = kLineWorld / scale;
    eng::VectorArt a;
    // The side curves don't reach their control points at 0.54: halfway up, the barrel's half
    // width is 0.25 * 0.36 + 0.5 * 0.54 + 0.25 * 0.36 = 0.45.
    Points body = Path({-0.36f, 0.0f})
                      .to({0.36f, 0.0f})
                      .quad({0.54f, 0.5f}, {0.36f, 1.0f}, 10)
                      .to({-0.36f, 1.0f})
                      .quad({-0.54f, 0.5f}, {-0.36f, 0.0f}, 10)
                      .done();
    body.pop_back();
    a.add(paint(body, wood, L, 0.3f, kWorldShade));
    for (float x : {-0.18f, 0.0f, 0.18f})
        a.add(stroke(smoothOpen({{x * 1.6f, 0.03f}, {x * 2.2f, 0.5f}, {x * 1.6f, 0.97f}}), L * 0.5f,
                     shade(wood, 0.35f, kWorldShade)));
    // At these heights the wall is about 0.41 from the centre, so hoops ending at 0.44 stand out a
    // little beyond the wood.
    for (float y : {0.16f, 0.84f})
        a.add(stroke({{-0.44f, y}, {0.44f, y}}, L * 1.5f, iron));
    a.add(flat(ellipse({-0.2f, 0.55f}, 0.05f, 0.25f, 10), tint(wood, 0.25f)));
    return {a, scale, {0.85f, 1.0f}};
}

// Packs stage and index into one key with four slots per stage, so stage 4, index 1 gives 17. The
// index must stay from 0 to 3; a 4 would land on the next stage's first picture.
Drawn drawObstacle(int stage, int index) {
    const StagePalette& p = stagePalette(stage);
    switch (stage * 4 + index) {
    case 0:
        return boulder(1.6f, h(0x9a98a4), h(0x6fcf45), true);
    case 1:
        return stump(1.6f, h(0x8a5a34), h(0xe8c48a), h(0xe8413c));
    case 4:
        return log(1.9f, h(0x6a5038), h(0xc8a070), h(0x5fb58a));
    case 5:
        return toadstool(1.7f, p.accent2, h(0xf0e6d0));
    case 8:
        return stalagmite(1.5f, h(0xb09a88));
    case 9:
        return crystalRock(1.6f, h(0x8a7a70), h(0xffc24a), h(0xff9a3a));
    case 12:
        return barrelCactus(1.6f, h(0x4f9a4a), p.accent2);
    case 13:
        return clayPot(1.5f, h(0xc8643a), h(0x3a2a2a));
    case 16:
        return iceBlock(1.6f, h(0x9fd8ff));
    case 17:
        return boulder(1.6f, h(0x7f8ca8), h(0xffffff), true);
    case 20:
        return lavaRock(1.6f, h(0x4a3034), p.accent);
    case 21:
        return obsidianSpire(1.5f, h(0x6a4a7a), p.accent2);
    case 24:
        return stump(1.7f, h(0x6a4a30), h(0xd8b07a), h(0xe0503a));
    case 25:
        return mushrooms(1.6f, h(0xe0503a), h(0xf4e6c8));
    case 28:
        return crate(1.5f, h(0xb07a44), h(0x5a5060));
    case 29:
        return barrel(1.5f, h(0x9a6438), h(0x5a5060));
    // Keys without a case get this pot in the stage's second accent colour. Stage 7's third
    // obstacle arrives here on purpose of its key, 7 * 4 + 2 = 30.
    default:
        return clayPot(1.5f, h(0x3a5ad0), p.accent2);
    }
}

} // namespace

// Keep this in step with the switch in drawObstacle(): a higher count for another stage, without a
// new case, yields the default pot.
int obstacleCount(int stage) {
    return stage == 7 ? 3 : 2;
}

ObstacleArt obstacle(int stage, int index) {
    Drawn d = drawObstacle(stage, index);
    // The name must be set before the art is moved into the sprite below.
    d.art.name = std::string("Obstacle_") + stageName(stage) + "_" + std::to_string(index);
    ObstacleArt out;
    out.sprite = eng::Sprite::create(std::move(d.art));
    out.scale = d.scale;
    // The bounds come from the finished sprite, as d.art has been moved from by now; scale and
    // bodyBox in d are still valid.
    eng::Bounds b = out.sprite->bounds();
    // Width is the full extent, but height is measured from y = 0, so whatever hangs below the
    // base is not counted. Bounds from x = -0.5 to 0.5 with a top of 0.8, at scale 1.6, give 1.6
    // by 1.28.
    out.size = {(b.max.x - b.min.x) * d.scale, b.max.y * d.scale};
    // Passed on without the scale, unlike size, so the two are not in the same units.
    out.bodyBox = d.bodyBox;
    return out;
}

} // namespace content::art::world::build
