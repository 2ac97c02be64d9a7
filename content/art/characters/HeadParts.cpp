// The big head: a round face looking ahead (-x) in three-quarter view, big shiny eyes, and the
// hair styles. The head carries most of a character's charm at phone size, so its shapes are
// the boldest of the figure.
#include "content/art/ArtKit.h"
#include "content/art/characters/FigureParts.h"
#include "content/art/characters/RigGeometry.h"

#include <cmath>

namespace content::art {

using namespace kit;
using rig::kHeadCentre;
using rig::kHeadRx;
using rig::kHeadRy;

namespace {

// Starts a fresh drawing named after the character and the part, for example "x/head" for a look
// named "x". Callers assign the result to a slot in FigureParts, so whatever the slot held before
// is replaced.
eng::VectorArt named(const CharacterLook& look, const char* part) {
    eng::VectorArt a;
    a.name = std::string(look.name) + "/" + part;
    return a;
}

constexpr Color kWhite = Color::hex(0xffffff);
constexpr Color kBlush = Color::hex(0xff6f8a, 0.45f);
constexpr Color kMouth = Color::hex(0x8c2a3c);
constexpr Color kTongue = Color::hex(0xf27a8a);

// Builds one eye from the bottom layer up: iris, pupil, two highlights, then the optional lash.
// `outerLeft` says which side of this eye faces away from the nose, and it affects nothing but the
// lash.
void eye(eng::VectorArt& a, Vec2 c, float scale, const CharacterLook& look, bool outerLeft) {
    // Lashes also make the eye taller, not wider: at scale 1 the half-height goes from 0.092 to
    // 0.105 while the half-width stays 0.068.
    float rx = 0.068f * scale, ry = (look.lashes ? 0.105f : 0.092f) * scale;
    eng::VectorShape iris =
        paint(ellipse(c, rx, ry, 20), look.palette.eyes, kThin, 0, kCharacterShade);
    // Runs from the top of the iris to its bottom, dark to light, and has to be set before the
    // shape is added below.
    iris.gradient = eng::VectorGradient{{c.x, c.y + ry},
                                        {c.x, c.y - ry},
                                        shade(look.palette.eyes, 0.55f, kCharacterShade),
                                        tint(look.palette.eyes, 0.25f)};
    a.add(iris);
    a.add(flat(ellipse({c.x, c.y + 0.005f}, rx * 0.5f, ry * 0.55f, 14),
               shade(look.palette.eyes, 0.7f, kCharacterShade)));
    // The highlight offsets are fractions of the radii, so they keep their place in a taller or
    // smaller eye. At scale 1 without lashes the large one sits 0.020 to the left and 0.035 above
    // the centre.
    a.add(flat(circle({c.x - rx * 0.3f, c.y + ry * 0.38f}, 0.03f * scale, 10), kWhite));
    a.add(flat(circle({c.x + rx * 0.35f, c.y - ry * 0.45f}, 0.014f * scale, 8), kWhite));
    if (look.lashes) {
        // `s` points away from the nose. For the near eye it is -1, so the stroke starts 0.2 rx
        // inside the centre and flicks out to 1.45 rx on the left; the far eye gets the mirror
        // image.
        float s = outerLeft ? -1.0f : 1.0f;
        a.add(stroke({{c.x - s * rx * 0.2f, c.y + ry * 1.02f},
                      {c.x + s * rx * 0.9f, c.y + ry * 0.85f},
                      {c.x + s * rx * 1.45f, c.y + ry * 1.15f}},
                     0.032f));
    }
}

// Draws both brows relative to the rig's eye points, so they follow if the eyes move. A tilt of 0
// leaves them almost level, at 0.16 and 0.155 above the eye. At 0.035 the outer ends rise to
// 0.1775 and the inner ends drop to 0.12.
void brows(eng::VectorArt& a, float tilt) {
    // tilt > 0 angles them down towards the middle: determination.
    Vec2 n = rig::kEyeNear, f = rig::kEyeFar;
    a.add(stroke({{n.x - 0.07f, n.y + 0.16f + tilt * 0.5f}, {n.x + 0.06f, n.y + 0.155f - tilt}},
                 0.03f));
    a.add(stroke({{f.x - 0.05f, f.y + 0.155f - tilt}, {f.x + 0.06f, f.y + 0.16f + tilt * 0.5f}},
                 0.03f));
}

// The cheeks are at fixed head coordinates, unlike the eyes and brows, so a change to the rig's
// eye points does not carry them along. Each face adds them first so that the eyes lie over them.
void blush(eng::VectorArt& a) {
    a.add(flat(ellipse({-0.4f, 0.27f}, 0.075f, 0.04f, 14), kBlush));
    a.add(flat(ellipse({0.1f, 0.28f}, 0.065f, 0.038f, 14), kBlush));
}

// The cap: over the top from the far side round to the temple, bangs across the brow.
void cap(eng::VectorArt& front, Color hair, bool spiky) {
    // The outline starts low on the far side, goes over the top and ends low in front. The bangs
    // then lead back across the brow, which closes one polygon.
    Points outer;
    // Keep the spiky count even: odd points are the spikes, so an even count leaves both ends at
    // the plain radius, where they meet the bangs. Fourteen steps give seven spikes.
    int n = spiky ? 14 : 22;
    for (int i = 0; i <= n; ++i) {
        // Sweeps from -18 to 198 degrees, so both ends finish below the centre height of 0.5, at
        // about y 0.34.
        float a = (-18.0f + 216.0f * float(i) / float(n)) * eng::kDegToRad;
        // Pushes spike points out by 22 percent. The topmost one, i = 7 at 90 degrees, reaches y
        // 1.14 where the smooth cap stops at 1.025.
        float r = spiky && i % 2 == 1 ? 1.22f : 1.0f;
        outer.push_back({0.02f + std::cos(a) * 0.575f * r, 0.5f + std::sin(a) * 0.525f * r});
    }
    // These must run from front to back, because the arc ends at about (-0.53, 0.34), next to the
    // first of them. In the opposite order the outline would cross itself.
    Points bangs = {{-0.52f, 0.36f}, {-0.43f, 0.6f},  {-0.37f, 0.5f}, {-0.27f, 0.64f},
                    {-0.17f, 0.54f}, {-0.05f, 0.67f}, {0.07f, 0.57f}, {0.17f, 0.68f},
                    {0.3f, 0.6f},    {0.42f, 0.5f},   {0.5f, 0.32f}};
    Points shapePts = outer;
    shapePts.insert(shapePts.end(), bangs.begin(), bangs.end());
    front.add(paint(shapePts, hair, kLine, 0.2f, kCharacterShade));
    front.add(stroke(arc({-0.02f, 0.72f}, 0.32f, 0.14f, 40, 140, 10), 0.045f,
                     tint(hair, 0.45f).withAlpha(0.85f)));
}

// Adds a lock at the nape and one beside the cheek to the plain cap. The nape lock uses the same
// 0.12 shade as the rim that drawHair has already put in `back`, so the two match in colour.
void bobHair(const Palette& /*p*/, Color hair, eng::VectorArt& front, eng::VectorArt& back,
             eng::VectorArt& /*tail*/) {
    back.add(paint(Path({0.62f, 0.55f})
                       .quad({0.7f, 0.15f}, {0.5f, 0.02f})
                       .quad({0.3f, 0.0f}, {0.25f, 0.12f})
                       .to({0.1f, 0.3f})
                       .done(),
                   shade(hair, 0.12f, kCharacterShade), kLine, 0.22f, kCharacterShade));
    // The cap goes in before the side lock, which has to lie over the cap's front edge.
    cap(front, hair, false);
    // Side locks framing the cheek.
    front.add(paint(Path({-0.52f, 0.5f})
                        .quad({-0.62f, 0.2f}, {-0.5f, 0.05f})
                        .quad({-0.48f, 0.25f}, {-0.4f, 0.4f})
                        .done(),
                    hair, kLine, 0.2f, kCharacterShade));
}

// The tail is drawn around its own origin, not in head coordinates: the hair starts near (0, 0)
// and hangs to about y -0.72.
void ponytailHair(const Palette& p, Color hair, eng::VectorArt& front, eng::VectorArt& /*back*/,
                  eng::VectorArt& tail) {
    cap(front, hair, false);
    tail.add(paint(Path({0.0f, 0.05f})
                       .cubic({0.35f, 0.2f}, {0.5f, -0.2f}, {0.42f, -0.55f})
                       .quad({0.38f, -0.7f}, {0.22f, -0.72f})
                       .quad({0.33f, -0.5f}, {0.18f, -0.3f})
                       .quad({0.05f, -0.12f}, {-0.05f, -0.06f})
                       .done(),
                   hair, kLine, 0.25f, kCharacterShade));
    // The tie sits on the origin and is added after the hair, so it covers the root.
    tail.add(
        paint(ellipse({0.0f, 0.0f}, 0.07f, 0.09f, 14), p.accent, kThin, 0.1f, kCharacterShade));
}

void twinTailsHair(const Palette& p, Color hair, eng::VectorArt& front, eng::VectorArt& /*back*/,
                   eng::VectorArt& tail) {
    cap(front, hair, false);
    // Draws one tail hanging `len` below `at`, then its tie over the root. `dim` darkens the hair
    // so that two overlapping tails can be told apart.
    auto twin = [&](Vec2 at, float len, float dim) {
        tail.add(paint(Path({at.x - 0.05f, at.y})
                           .cubic({at.x + 0.3f, at.y + 0.05f}, {at.x + 0.3f, at.y - len * 0.6f},
                                  {at.x + 0.12f, at.y - len})
                           .quad({at.x + 0.05f, at.y - len * 0.6f}, {at.x - 0.05f, at.y})
                           .done(),
                       shade(hair, dim, kCharacterShade), kLine, 0.25f, kCharacterShade));
        tail.add(paint(circle(at, 0.075f, 14), p.accent, kThin, 0.1f, kCharacterShade));
    };
    twin({0, 0}, 0.72f, 0);
    // Both tails share one drawing and so move together. This one starts lower but is shorter,
    // which leaves the tips nearly level: y -0.74 here against -0.72 for the first.
    twin({-0.78f, -0.12f}, 0.62f, 0.08f);
}

// Spreads the hair over three drawings: a broad sheet behind the head, the cap with a side lock in
// front, and the loose fall in `tail`.
void longHair(const Palette& /*p*/, Color hair, eng::VectorArt& front, eng::VectorArt& back,
              eng::VectorArt& tail) {
    back.add(paint(Path({0.62f, 0.6f})
                       .quad({0.75f, 0.1f}, {0.62f, -0.1f})
                       .to({0.0f, -0.05f})
                       .quad({-0.2f, 0.2f}, {-0.45f, 0.3f})
                       .done(),
                   shade(hair, 0.12f, kCharacterShade), kLine, 0.22f, kCharacterShade));
    cap(front, hair, false);
    // The same kind of lock as in bobHair, but reaching down to y -0.05 instead of 0.05.
    front.add(paint(Path({-0.52f, 0.48f})
                        .quad({-0.64f, 0.15f}, {-0.54f, -0.05f})
                        .quad({-0.48f, 0.2f}, {-0.4f, 0.4f})
                        .done(),
                    hair, kLine, 0.2f, kCharacterShade));
    // The long fall, loose so it streams in the run.
    tail.add(paint(Path({-0.3f, 0.1f})
                       .quad({0.3f, 0.15f}, {0.3f, -0.3f})
                       .quad({0.35f, -0.75f}, {0.55f, -0.95f})
                       .quad({0.3f, -0.95f}, {0.15f, -0.85f})
                       .quad({0.1f, -1.0f}, {-0.05f, -0.98f})
                       .quad({0.05f, -0.6f}, {-0.25f, -0.3f})
                       .done(),
                   shade(hair, 0.06f, kCharacterShade), kLine, 0.25f, kCharacterShade));
}

// The one style that asks for the spiky outline; it adds nothing else to the cap.
void spikyHair(const Palette& /*p*/, Color hair, eng::VectorArt& front, eng::VectorArt& /*back*/,
               eng::VectorArt& /*tail*/) {
    cap(front, hair, true);
}

void shortHair(const Palette& /*p*/, Color hair, eng::VectorArt& front, eng::VectorArt& /*back*/,
               eng::VectorArt& /*tail*/) {
    cap(front, hair, false);
}

// The quiff is added after the cap and starts at y 0.9, below the cap's top of 1.025, so the two
// overlap and no gap shows between them.
void pompadourHair(const Palette& /*p*/, Color hair, eng::VectorArt& front,
                   eng::VectorArt& /*back*/, eng::VectorArt& /*tail*/) {
    cap(front, hair, false);
    // The quiff: swept up and forward, the tallest thing on the character.
    front.add(paint(Path({0.3f, 0.9f})
                        .cubic({0.1f, 1.3f}, {-0.45f, 1.38f}, {-0.7f, 1.1f})
                        .quad({-0.5f, 1.12f}, {-0.42f, 1.02f})
                        .quad({-0.3f, 0.92f}, {-0.1f, 0.9f})
                        .done(),
                    hair, kLine, 0.25f, kCharacterShade));
    front.add(stroke(Path({0.15f, 1.06f}).quad({-0.2f, 1.24f}, {-0.5f, 1.12f}).done(), 0.035f,
                     tint(hair, 0.45f)));
}

// The bun's circle reaches down to y 0.85, well into the cap, and the band is added last to cross
// its lower part.
void bunHair(const Palette& p, Color hair, eng::VectorArt& front, eng::VectorArt& /*back*/,
             eng::VectorArt& /*tail*/) {
    cap(front, hair, false);
    front.add(paint(circle({0.12f, 1.02f}, 0.17f, 20), hair, kLine, 0.25f, kCharacterShade));
    front.add(paint(roundedRect({-0.01f, 0.9f}, {0.26f, 0.96f}, 0.02f), p.accent, kThin, 0.1f,
                    kCharacterShade));
}

// Does not use `cap`, and drawHair leaves out the rim for this style too. The fringe ends in a
// straight cut at y 0.74, so a look with this style needs headgear that covers the cut.
void hiddenHair(const Palette& /*p*/, Color hair, eng::VectorArt& front, eng::VectorArt& /*back*/,
                eng::VectorArt& /*tail*/) {
    // Only a fringe shows under the hood or helmet.
    front.add(paint({{-0.5f, 0.62f},
                     {-0.42f, 0.5f},
                     {-0.34f, 0.6f},
                     {-0.24f, 0.52f},
                     {-0.12f, 0.62f},
                     {0.0f, 0.55f},
                     {0.12f, 0.64f},
                     {0.2f, 0.74f},
                     {-0.45f, 0.74f}},
                    hair, kThin, 0.15f, kCharacterShade));
}

// One painter per hair style: the fringe and top (`front`), what shows behind the head (`back`)
// and what swings on the tail bone (`tail`); in the order of Hair.
struct HairPainter {
    // drawHair picks a row by position and does not read this field; it labels the row for the
    // check below the table.
    Hair kind;
    // The painters share one signature so that they fit the table. They append to the drawings,
    // and a style leaves alone those it does not need.
    void (*draw)(const Palette& p, Color hair, eng::VectorArt& front, eng::VectorArt& back,
                 eng::VectorArt& tail);
};
constexpr HairPainter kHairStyles[] = {
    {Hair::Bob, bobHair},
    {Hair::Ponytail, ponytailHair},
    {Hair::TwinTails, twinTailsHair},
    {Hair::Long, longHair},
    {Hair::Spiky, spikyHair},
    {Hair::Short, shortHair},
    {Hair::Pompadour, pompadourHair},
    {Hair::Bun, bunHair},
    {Hair::Hidden, hiddenHair},
};
// The expected size is taken from Hidden, so Hidden has to stay the last value of Hair. A value
// added after it would index past the end of the table in drawHair.
static_assert(oneEntryPerKind(kHairStyles, size_t(Hair::Hidden) + 1));

} // namespace

// Fills the head and three interchangeable faces. The faces contain no skin, so they need the head
// beneath them, and each one repeats its blush, eyes, brows and mouth in full.
void drawHead(const CharacterLook& look, FigureParts& parts) {
    const Palette& p = look.palette;
    // The reference is bound to the slot itself, so the shapes added below go straight into
    // `parts`. A plain value here would lose them.
    eng::VectorArt& head = parts.head = named(look, "head");
    // The ear on the far side, then the face. The chin leans forward a little.
    head.add(
        paint(ellipse({0.47f, 0.4f}, 0.085f, 0.115f, 16), p.skin, kLine, 0.15f, kCharacterShade));
    Points face = ellipse(kHeadCentre, kHeadRx, kHeadRy, 36);
    // Shears the points below the centre towards -x in proportion to their depth: a point 0.4
    // below moves by 0.048. The shift is zero at centre height, so the outline has no step there.
    for (Vec2& q : face)
        if (q.y < kHeadCentre.y) q.x -= (kHeadCentre.y - q.y) * 0.12f;
    head.add(paint(face, p.skin, kLine, 0.12f, kCharacterShade));
    // The fold inside the ear is added after the face so that the face's fill cannot cover it.
    head.add(stroke(arc({0.47f, 0.4f}, 0.04f, 0.06f, 100, 260, 8), kThin * 0.8f,
                    shade(p.skin, 0.4f, kCharacterShade)));

    eng::VectorArt& f = parts.face = named(look, "face");
    blush(f);
    eye(f, rig::kEyeNear, 1.0f, look, true);
    // The far eye is drawn at 0.92 of the size, which gives the three-quarter view.
    eye(f, rig::kEyeFar, 0.92f, look, false);
    brows(f, 0);
    f.add(stroke(arc({-0.15f, 0.25f}, 0.055f, 0.035f, 200, 340, 8), 0.03f));

    // Blush, brows and mouth are the same as in the open face. Change them in both places, or they
    // will jump when the character blinks.
    eng::VectorArt& b = parts.faceBlink = named(look, "face_blink");
    blush(b);
    // Takes the lower part of an ellipse, so the closed lid curves downwards. Its size is the same
    // for both eyes, and lashes play no part.
    for (Vec2 c : {rig::kEyeNear, rig::kEyeFar})
        b.add(stroke(arc({c.x, c.y + 0.02f}, 0.065f, 0.05f, 200, 340, 8), 0.035f));
    brows(b, 0);
    b.add(stroke(arc({-0.15f, 0.25f}, 0.055f, 0.035f, 200, 340, 8), 0.03f));

    // Attacking: fierce brows, an open shout.
    eng::VectorArt& s = parts.faceShout = named(look, "face_shout");
    blush(s);
    eye(s, rig::kEyeNear, 1.0f, look, true);
    eye(s, rig::kEyeFar, 0.92f, look, false);
    brows(s, 0.035f);
    // The lower lip's control point is at y 0.09, but a quadratic curve goes only halfway towards
    // it, so the mouth bottoms out at about 0.18.
    s.add(paint(Path({-0.23f, 0.27f})
                    .quad({-0.16f, 0.09f}, {-0.07f, 0.26f})
                    .quad({-0.15f, 0.3f}, {-0.23f, 0.27f})
                    .done(),
                kMouth, kThin, 0, kCharacterShade));
    s.add(flat(ellipse({-0.15f, 0.18f}, 0.035f, 0.022f, 10), kTongue));
}

// Resets the three hair slots before the style runs, so a slot the style does not use ends up
// named but empty.
void drawHair(const CharacterLook& look, FigureParts& parts) {
    const Palette& p = look.palette;
    Color hair = p.hair;
    eng::VectorArt& front = parts.hairFront = named(look, "hair_front");
    eng::VectorArt& back = parts.hairBack = named(look, "hair_back");
    eng::VectorArt& tail = parts.hairTail = named(look, "hair_tail");

    // The back of the head: a rim of hair behind the face.
    if (look.hair != Hair::Hidden)
        back.add(paint(ellipse({0.07f, 0.5f}, 0.58f, 0.53f, 32),
                       shade(hair, 0.12f, kCharacterShade), kLine, 0.22f, kCharacterShade));
    // The enum value is used directly as an index with no range check, so look.hair must be a
    // value that has a row. The rim is already in `back`, which puts the style's own shapes on top
    // of it.
    kHairStyles[size_t(look.hair)].draw(p, hair, front, back, tail);
}

} // namespace content::art
