// Torso, arms and legs of the big-head figure: short limbs, a small body, outfits that read by
// their outline (a flared dress, a long robe, coat tails, armour plates).
#include "content/art/ArtKit.h"
#include "content/art/characters/FigureParts.h"
#include "content/art/characters/RigGeometry.h"

namespace content::art {

using namespace kit;

namespace {

// Starts an empty drawing labelled with the character and the part, such as the look's name
// followed by "/leg_b". The body parts in this file all begin from it, so each one carries a label
// of the same form.
eng::VectorArt named(const CharacterLook& look, const char* part) {
    eng::VectorArt a;
    a.name = std::string(look.name) + "/" + part;
    return a;
}

// A collar at the neck in the trim colour.
void collar(eng::VectorArt& a, Color c) {
    // Both edges run between the same two points at y 0.5, which gives a crescent with pointed
    // ends. Halfway along, the lower curve is at 0.43 and the upper at 0.47, so the collar is 0.04
    // deep there. It has to be painted after the outfit's top, or the top would cover it.
    a.add(paint(Path({-0.19f, 0.5f})
                    .quad({0, 0.36f}, {0.19f, 0.5f})
                    .quad({0, 0.44f}, {-0.19f, 0.5f})
                    .done(),
                c, kThin, 0.22f, kCharacterShade));
}

// The band is 0.1 tall and centred on y; the caller picks halfWidth to match the outfit's waist.
// The buckle sits off centre towards -x, the way the figure faces, and stands 0.01 proud of the
// band above and below.
void belt(eng::VectorArt& a, float y, float halfWidth, Color c, Color buckle) {
    a.add(paint(roundedRect({-halfWidth, y - 0.05f}, {halfWidth, y + 0.05f}, 0.02f), c, kThin, 0.1f,
                kCharacterShade));
    a.add(paint(roundedRect({-0.1f, y - 0.06f}, {-0.02f, y + 0.06f}, 0.015f), buckle, kThin, 0.1f,
                kCharacterShade));
}

// Later shapes cover earlier ones here and in the other outfits, so the order of the calls is the
// stacking order. The skirt starts at 0.16 and overlaps the bodice, which ends at 0.12; the belt,
// spanning 0.10 to 0.20, then hides the seam.
void dress(const Palette& p, eng::VectorArt& a) {
    // Bodice, then a skirt that flares into a bell with a rounded hem.
    a.add(paint(Path({-0.2f, 0.5f})
                    .quad({-0.24f, 0.3f}, {-0.19f, 0.12f})
                    .to({0.19f, 0.12f})
                    .quad({0.24f, 0.3f}, {0.2f, 0.5f})
                    .quad({0, 0.55f}, {-0.2f, 0.5f})
                    .done(),
                p.top, kLine, 0.22f, kCharacterShade));
    // The arc sweeps under the skirt from the right end to the left, dipping to -0.17 in the
    // middle.
    Points hem = arc({0, -0.1f}, 0.38f, 0.07f, 0, -180, 12);
    // The outline comes down the left side and stops at (-0.38, -0.1), so the hem is appended in
    // reverse to continue from that point to the right side. In its original direction the outline
    // would cross itself.
    a.add(paint(Path({-0.2f, 0.16f})
                    .quad({-0.3f, 0.02f}, {-0.38f, -0.1f})
                    .append(reversed(hem))
                    .quad({0.3f, 0.02f}, {0.2f, 0.16f})
                    .done(),
                p.bottom, kLine, 0.22f, kCharacterShade));
    // A lighter line just inside the hem. It is narrower than the skirt, 0.33 against 0.38, and
    // stops 20 degrees short of each side, so it stays clear of the outline.
    a.add(stroke(arc({0, -0.06f}, 0.33f, 0.05f, -20, -160, 10), kThin, tint(p.bottom, 0.45f)));
    belt(a, 0.15f, 0.21f, p.accent, p.accent2);
    collar(a, tint(p.top, 0.55f));
}

// The lower garment goes first and reaches up to 0.12, while the top comes down to 0.06, so no gap
// can show between them.
void tunic(const Palette& p, eng::VectorArt& a) {
    a.add(paint(Path({-0.23f, -0.1f})
                    .to({0.23f, -0.1f})
                    .quad({0.25f, 0.0f}, {0.22f, 0.1f})
                    .to({0.22f, 0.12f})
                    .to({-0.22f, 0.12f})
                    .quad({-0.25f, 0.0f}, {-0.23f, -0.1f})
                    .done(),
                p.bottom, kLine, 0.22f, kCharacterShade));
    a.add(paint(Path({-0.21f, 0.5f})
                    .quad({-0.26f, 0.3f}, {-0.24f, 0.06f})
                    .to({0.24f, 0.06f})
                    .quad({0.26f, 0.3f}, {0.21f, 0.5f})
                    .quad({0, 0.55f}, {-0.21f, 0.5f})
                    .done(),
                p.top, kLine, 0.22f, kCharacterShade));
    // The half width of 0.24 equals the top's hem, and the band from 0.03 to 0.13 covers the edge
    // at 0.06. Moving the hem means moving the belt with it.
    belt(a, 0.08f, 0.24f, p.accent, p.accent2);
    collar(a, tint(p.top, 0.5f));
}

// One shape covers the body and most of the legs, so the palette's bottom colour is not used.
void robe(const Palette& p, eng::VectorArt& a) {
    // Down to the ankles; the feet peep out below.
    a.add(paint(Path({-0.2f, 0.5f})
                    .quad({-0.27f, 0.15f}, {-0.36f, -0.33f})
                    .quad({0, -0.4f}, {0.36f, -0.33f})
                    .quad({0.27f, 0.15f}, {0.2f, 0.5f})
                    .quad({0, 0.55f}, {-0.2f, 0.5f})
                    .done(),
                p.top, kLine, 0.22f, kCharacterShade));
    // The trim shares the robe's lower corners at (0.36, -0.33) on both sides. Its lower curve is
    // pulled down slightly further, to -0.41 instead of -0.4, so it covers the robe's own edge.
    a.add(paint(Path({-0.35f, -0.27f})
                    .quad({0, -0.34f}, {0.35f, -0.27f})
                    .to({0.36f, -0.33f})
                    .quad({0, -0.41f}, {-0.36f, -0.33f})
                    .done(),
                p.accent, kThin, 0.1f, kCharacterShade));
    // The strip down the front leans towards -x as it falls. It ends at about -0.35, just inside
    // the curved hem, and is painted over the trim band.
    a.add(paint(
        Path({-0.05f, 0.47f}).to({0.05f, 0.47f}).to({0.02f, -0.34f}).to({-0.08f, -0.35f}).done(),
        shade(p.top, 0.18f, kCharacterShade), 0, 0, kCharacterShade));
    belt(a, 0.12f, 0.25f, p.accent, p.accent2);
    collar(a, p.accent);
}

// Painted from back to front: tail, trousers, coat, lapel, buttons, belt. The tail is on the +x
// side because the figure faces -x, and its root at y 0.2 disappears under the coat.
void coat(const Palette& p, eng::VectorArt& a) {
    // Coat tails swing out behind; trousers under them.
    a.add(paint(Path({0.05f, 0.2f})
                    .quad({0.3f, 0.0f}, {0.4f, -0.3f})
                    .to({0.12f, -0.22f})
                    .to({0.0f, 0.0f})
                    .done(),
                shade(p.top, 0.15f, kCharacterShade), kLine, 0.22f, kCharacterShade));
    // The trousers reach down to -0.12 while the coat's front ends near 0, which leaves a strip of
    // them visible below it.
    a.add(paint(roundedRect({-0.22f, -0.12f}, {0.22f, 0.12f}, 0.05f), p.bottom, kLine, 0.22f,
                kCharacterShade));
    a.add(paint(Path({-0.21f, 0.5f})
                    .quad({-0.27f, 0.28f}, {-0.27f, -0.04f})
                    .quad({-0.12f, -0.1f}, {-0.02f, -0.02f})
                    .to({0.22f, 0.0f})
                    .quad({0.26f, 0.3f}, {0.21f, 0.5f})
                    .quad({0, 0.55f}, {-0.21f, 0.5f})
                    .done(),
                p.top, kLine, 0.22f, kCharacterShade));
    // Lapels and buttons in the trim colour.
    a.add(paint(Path({-0.17f, 0.49f}).to({-0.06f, 0.2f}).to({-0.02f, 0.5f}).done(), p.accent2,
                kThin, 0.1f, kCharacterShade));
    for (float y : {0.3f, 0.18f, 0.06f})
        a.add(paint(circle({-0.16f, y}, 0.03f, 10), p.accent, kThin * 0.7f, 0, kCharacterShade));
    // Painted last, so it lies across the lowest button: that one reaches up to 0.09 and the band
    // starts at 0.05.
    belt(a, 0.1f, 0.25f, shade(p.bottom, 0.3f, kCharacterShade), p.accent);
}

void armor(const Palette& p, eng::VectorArt& a) {
    // Plates over the hips, a breastplate with a shine and a crest.
    for (int i = 0; i < 3; ++i) {
        // The plates start 0.14 apart but are 0.16 wide, so neighbours overlap by 0.02: -0.22 to
        // -0.06, -0.08 to 0.08, then 0.06 to 0.22. The breastplate afterwards covers their upper
        // ends.
        float x = -0.2f + 0.14f * float(i);
        a.add(paint(roundedRect({x - 0.02f, -0.14f}, {x + 0.14f, 0.1f}, 0.04f),
                    shade(p.top, 0.12f, kCharacterShade), kThin, 0.22f, kCharacterShade));
    }
    a.add(paint(Path({-0.22f, 0.5f})
                    .quad({-0.28f, 0.25f}, {-0.2f, 0.02f})
                    .quad({0, -0.04f}, {0.2f, 0.02f})
                    .quad({0.28f, 0.25f}, {0.22f, 0.5f})
                    .quad({0, 0.55f}, {-0.22f, 0.5f})
                    .done(),
                p.top, kLine, 0.22f, kCharacterShade));
    a.add(flat(Path({-0.15f, 0.42f})
                   .quad({-0.2f, 0.25f}, {-0.12f, 0.1f})
                   .to({-0.08f, 0.12f})
                   .quad({-0.13f, 0.26f}, {-0.1f, 0.42f})
                   .done(),
               tint(p.top, 0.7f)));
    a.add(
        paint(Path({-0.02f, 0.36f}).to({0.07f, 0.3f}).to({-0.02f, 0.16f}).to({-0.11f, 0.3f}).done(),
              p.accent, kThin, 0.1f, kCharacterShade));
    // A plain waistband in place of belt(), without a buckle. It covers the breastplate's lower
    // corners at 0.02.
    a.add(paint(roundedRect({-0.23f, 0.0f}, {0.23f, 0.07f}, 0.02f), p.accent2, kThin, 0.1f,
                kCharacterShade));
}

// Top and trousers are a single shape down to -0.12, so only the top colour is needed for the suit
// itself.
void jumpsuit(const Palette& p, eng::VectorArt& a) {
    a.add(paint(Path({-0.21f, 0.5f})
                    .quad({-0.27f, 0.25f}, {-0.24f, -0.12f})
                    .to({0.24f, -0.12f})
                    .quad({0.27f, 0.25f}, {0.21f, 0.5f})
                    .quad({0, 0.55f}, {-0.21f, 0.5f})
                    .done(),
                p.top, kLine, 0.22f, kCharacterShade));
    a.add(stroke({{-0.09f, 0.46f}, {-0.1f, 0.1f}}, kThin, shade(p.top, 0.45f, kCharacterShade)));
    a.add(paint(roundedRect({-0.22f, 0.22f}, {-0.12f, 0.3f}, 0.02f), p.accent, kThin * 0.8f, 0,
                kCharacterShade));
    belt(a, 0.06f, 0.25f, p.accent, p.accent2);
    collar(a, p.accent);
}

// One painter per outfit, in the torso bone's frame; in the order of Outfit.
struct OutfitPainter {
    Outfit kind;
    void (*draw)(const Palette& p, eng::VectorArt& a);
};
// drawTorso picks an entry by the numeric value of Outfit, so the entries have to stay in enum
// order.
constexpr OutfitPainter kOutfits[] = {
    {Outfit::Dress, dress}, {Outfit::Tunic, tunic}, {Outfit::Robe, robe},
    {Outfit::Coat, coat},   {Outfit::Armor, armor}, {Outfit::Jumpsuit, jumpsuit},
};
// The expected count comes from Jumpsuit being the last outfit. Adding one after it means changing
// this line as well as the table.
static_assert(oneEntryPerKind(kOutfits, size_t(Outfit::Jumpsuit) + 1));

// Indexes the table directly, without a search or a fallback, so look.outfit has to be one of the
// listed kinds.
void drawTorso(const CharacterLook& look, eng::VectorArt& a) {
    kOutfits[size_t(look.outfit)].draw(look.palette, a);
}

} // namespace

// Fills the torso and both legs, feet, arms and hands, replacing whatever those slots held. Limbs
// are drawn hanging straight down from their joint at the origin, so rotating the bone swings them
// around it. In each pair the "b" part is the darker, far one.
void drawBody(const CharacterLook& look, FigureParts& parts) {
    const Palette& p = look.palette;
    using rig::kArmLength;
    using rig::kLegLength;

    parts.torso = named(look, "torso");
    drawTorso(look, parts.torso);

    // Legs: stubby capsules; the far one a touch darker so the two read apart in a stride.
    auto leg = [&](const char* part, float dim) {
        eng::VectorArt a = named(look, part);
        // The capsule starts slightly above the joint, so the rounded end stays tucked under the
        // body while the leg swings.
        a.add(paint(capsule({0, 0.02f}, {0, -kLegLength + 0.02f}, 0.085f, 0.075f),
                    shade(p.legs, dim, kCharacterShade), kLine, 0.22f, kCharacterShade));
        return a;
    };
    parts.legB = leg("leg_b", 0.18f);
    parts.legF = leg("leg_f", 0);

    // Shoes: rounded, toes forward (-x), the sole on the ground in the setup pose.
    auto shoe = [&](const char* part, float dim) {
        // Built in a nameless drawing first, so that outline and sole can be shifted together when
        // they are copied into the named one.
        eng::VectorArt a;
        Color c = shade(p.shoes, dim, kCharacterShade);
        a.add(paint(Path({0.09f, -0.14f})
                        .to({-0.13f, -0.14f})
                        .quad({-0.21f, -0.13f}, {-0.19f, -0.05f})
                        .quad({-0.15f, 0.03f}, {-0.05f, 0.02f})
                        .to({0.07f, 0.04f})
                        .quad({0.11f, -0.05f}, {0.09f, -0.14f})
                        .done(),
                    c, kLine, 0.22f, kCharacterShade));
        // The sole's colour is derived from the already dimmed shoe colour, so the far sole
        // darkens along with its shoe.
        a.add(flat(Path({-0.17f, -0.13f})
                       .to({0.08f, -0.13f})
                       .to({0.08f, -0.1f})
                       .to({-0.19f, -0.1f})
                       .done(),
                   shade(c, 0.35f, kCharacterShade)));
        // Drawn from the ankle down; lifted so the sole meets the ground in the setup pose.
        eng::VectorArt placed = named(look, part);
        // The lift moves the bottom edge from -0.14 to -0.12 below the ankle.
        append(placed, a, eng::Affine::trs({0, 0.02f}, 0, {1, 1}));
        return placed;
    };
    parts.footB = shoe("foot_b", 0.18f);
    parts.footF = shoe("foot_f", 0);

    // Arms: a sleeve in the top's colour, a round hand. Gloves for the fire-breather.
    Color sleeve = look.outfit == Outfit::Armor ? shade(p.top, 0.05f, kCharacterShade) : p.top;
    Color hand = look.weapon == Weapon::FireGloves ? p.accent2 : p.skin;
    auto arm = [&](const char* part, float dim) {
        eng::VectorArt a = named(look, part);
        a.add(paint(capsule({0, 0.02f}, {0, -kArmLength + 0.04f}, 0.085f, 0.07f),
                    shade(sleeve, dim, kCharacterShade), kLine, 0.22f, kCharacterShade));
        // The cuff is lightened first and dimmed second, so it stands out from the sleeve on both
        // the near and the far arm.
        a.add(
            paint(roundedRect({-0.075f, -kArmLength + 0.0f}, {0.075f, -kArmLength + 0.08f}, 0.03f),
                  shade(tint(sleeve, 0.35f), dim, kCharacterShade), kThin, 0.1f, kCharacterShade));
        return a;
    };
    parts.armB = arm("arm_b", 0.2f);
    parts.armF = arm("arm_f", 0);
    auto fist = [&](const char* part, float dim) {
        eng::VectorArt a = named(look, part);
        // Gloves get a larger fist. The centre is 0.03 below the wrist, so a bare hand of radius
        // 0.08 still reaches 0.05 above it and overlaps the arm's end.
        float r = look.weapon == Weapon::FireGloves ? 0.1f : 0.08f;
        a.add(paint(circle({0, -0.03f}, r, 16), shade(hand, dim, kCharacterShade), kLine, 0.15f,
                    kCharacterShade));
        return a;
    };
    parts.handB = fist("hand_b", 0.2f);
    parts.handF = fist("hand_f", 0);
}

// Each step writes into the same FigureParts. The face icons run only the head, hair and headgear
// steps on an empty one, so those three must not depend on drawBody having run.
FigureParts drawFigure(const CharacterLook& look) {
    FigureParts parts;
    drawBody(look, parts);
    drawHead(look, parts);
    drawHair(look, parts);
    drawHeadgear(look, parts);
    drawGear(look, parts);
    return parts;
}

} // namespace content::art
