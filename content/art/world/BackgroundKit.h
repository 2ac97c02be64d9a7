// The pieces the background sheets are composed of (sky, ranges, hills, trees, rocks, crystals,
// columns, banners...) and the frame every sheet is painted in. Pieces draw in sheet units (the
// horizon at y = 0, the sheet from -width/2 to +width/2); `Sheet::line` is the outline width
// that looks the same on screen on every layer.
#pragma once

#include "content/art/ArtKit.h"
#include "content/art/world/StagePalette.h"

#include <vector>

namespace content::art::world::bg {

using eng::Color;
using eng::Vec2;
using kit::Points;
using kit::Wave;

/// How far below the horizon every layer's fill reaches, where the sky's gradient ends (its
/// colour goes on, flat, up to kSheetTop). A portrait window sees the landscape frame's width, so
/// 3.2 times its height: with the camera 12 units off the horizon, the far layer (parallax 0.2)
/// shows 147 units of its picture above and below the horizon.
inline constexpr float kFillBottom = -200.0f;
inline constexpr float kSkyTop = 140.0f;
inline constexpr float kSheetTop = 200.0f;

struct Sheet {
    int stage, layer, index;
    float width;
    const StagePalette& pal;
    eng::VectorArt& art;
    kit::Scatter rnd;
    /// Outline width of this layer (0 on the hazy far layers), and its colour.
    float line;
    Color ink;

    float left() const { return -width * 0.5f; }
    float right() const { return width * 0.5f; }
    /// `count` x positions spread over the sheet, jittered, at least `margin` from its edges.
    std::vector<float> spread(int count, float margin, float jitter = 0.35f);
};

/// The layer's hill or range: `line` filled down to kFillBottom, `top` colour at the crest
/// fading to `base` `fade` units lower, flat below; the near layer inks its crest. Things that
/// stand on the line are added before it, so that the ground hides their roots.
void ground(Sheet& s, const Points& line, Color top, Color base, float fade = 8.0f);
/// The sky from the horizon up: horizon colour at y = 0, top colour at kSkyTop (in two bands, so
/// the sky stays light well above the horizon) and above it.
void sky(Sheet& s, Color top, Color horizon);
/// The height of `line` (a horizon made by kit::horizon) at x.
float heightAt(const Points& line, float x);

void cloud(Sheet& s, Vec2 centre, float size, Color c);
void sun(Sheet& s, Vec2 centre, float r, Color c, Color glow);
/// A round-crowned tree standing at `base`.
void roundTree(Sheet& s, Vec2 base, float height, Color crown, Color trunk);
/// A conifer of three tiers, optionally with snow on each tier.
void pine(Sheet& s, Vec2 base, float height, Color c, bool snow);
/// A bare, crooked tree (the swamp), its branches as thick strokes.
void deadTree(Sheet& s, Vec2 base, float height, Color c);
/// A bush of a few overlapping round lobes on the ground.
void bush(Sheet& s, Vec2 base, float width, Color c, Color highlight);
/// A rock with a lighter top face.
void rock(Sheet& s, Vec2 base, float width, float height, Color c);
void reeds(Sheet& s, Vec2 base, float height, Color c, Color tip);
void cactus(Sheet& s, Vec2 base, float height, Color c);
void crystal(Sheet& s, Vec2 base, float height, float lean, Color c);
/// A spike of rock hanging from `top` (down) or standing on `base` (up).
void spike(Sheet& s, Vec2 root, float length, float width, Color c, bool down);
void mushroom(Sheet& s, Vec2 base, float height, Color cap, Color stem);
void fern(Sheet& s, Vec2 base, float size, Color c);
/// A castle column with base and capital, from `base` up to `height`.
void column(Sheet& s, Vec2 base, float width, float height, Color c);
/// An arched window glowing with the light outside.
void archWindow(Sheet& s, Vec2 centre, float width, float height, Color frame, Color light);
void banner(Sheet& s, Vec2 top, float width, float length, Color c, Color trim);
void torch(Sheet& s, Vec2 base, float height, Color metal, Color flame);

/// The parts of `line` above `level` as separate caps (snow on peaks, glow on craters), each
/// closed with a ragged lower edge `ragged` deep.
std::vector<Points> caps(const Points& line, float level, float ragged);

/// The line of a clump's mound for layer 3: low (at `edge`) at both sheet edges, rising to
/// `crest` over the middle. Place the clump on it, then fill it with ground() so that the
/// ground covers the clump's roots.
Points moundLine(const Sheet& s, float edge, float crest);

} // namespace content::art::world::bg
