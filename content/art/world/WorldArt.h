// The world's art: each map's floor blocks, goal gate, four parallax background layers and
// obstacles, the seventeen enemy kinds, the point star, the friend crystal and the effects of
// hits, crystal openings and magical mode.
//
// Numbering. `stage` is a GlobalController::STAGE value (Meadow 0 .. Catsle 7), `kind` a
// FloorObjectController::FLOOR value (LONG 0, MIDDLE 1, SHORT 2, GOAL 3) and `enemy` an
// EnemyController::ENEMY_NAME value (Slime 1 .. KingdomKnight 17). Numbers out of range log an
// error and give the first valid entry, so a template never ends up without a picture.
//
// Units are game units, y up; a character is about 2 tall. Every picture is built once, on first
// use, and shared: every function returns the same object for the same arguments. Call them on
// the main thread (template builders do). prepareAllWorldArt() builds everything at once.
//
// Look. Flat shapes with the dark ink outline and one soft shade, one palette per map; floors
// with a bright lip on their top edge; background layers from pale (0, far) to saturated (3,
// near); enemies in colours that stand out against their map's ground and sky.
#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace content::art::world {

inline constexpr int kStageCount = 8;
inline constexpr int kFloorKindCount = 4;

// ---- Floors and the goal gate -----------------------------------------------------------------

/// How far below its top edge a floor block reaches: its pillar shows in every cliff and below
/// the lowest floor the camera can frame.
inline constexpr float kFloorPillarDepth = 40.0f;

/// A floor block for a contact box `width` x `height`, centred on the origin like the box: its
/// top edge is exactly at y = height / 2 (where feet land), a bright lip just below it, the
/// pillar reaching kFloorPillarDepth below the top. Nothing is drawn above the top edge; the
/// sides stay within x = +-width / 2. The art was tuned for the boxes 40, 24, 12 and 30 wide by
/// 3 high (LONG, MIDDLE, SHORT, GOAL); any size from 4 x 1 up looks right.
eng::SpriteRef floorSegment(int stage, int kind, float width, float height);

/// The goal gate of a map, standing on y = 0 (put it on the top of the goal segment), centred on
/// x = 0: two posts, an arch with a finish board and pennants, kGoalGateSize overall. Its opening
/// is kGoalGateOpening wide and tall, so the gate's 2 x 5 trigger fits inside it. Draw it behind
/// the party (the party runs through it).
eng::SpriteRef goalGate(int stage);
/// The seam between two blocks laid end to end, centred on it: the lip, face and pillar carried
/// across, so the two read as one continuous ground (no dark slot between their rounded ends).
eng::SpriteRef floorJoint(int stage, float height);
inline constexpr eng::Vec2 kGoalGateSize{6.4f, 7.0f};
inline constexpr eng::Vec2 kGoalGateOpening{4.0f, 5.6f};

// ---- Backgrounds ------------------------------------------------------------------------------

inline constexpr int kBackgroundLayerCount = 4;
/// Width of the sheets of each layer (their spacing) and how many a layer has.
inline constexpr float kSheetSpacing[kBackgroundLayerCount] = {288.0f, 144.0f, 66.0f, 51.2f};
inline constexpr int kSheetsPerLayer[kBackgroundLayerCount] = {2, 2, 3, 3};
/// The parallax each layer was painted for (eng::ParallaxSpriteRenderer::parallax).
inline constexpr float kLayerParallax[kBackgroundLayerCount] = {0.2f, 0.4f, 0.6f, 0.85f};
/// Where the layer objects look best in world y, with the run's camera (8 half-height, 3 above
/// the leader) over a leader on the first floor: the horizons of layers 0-2 sit behind the
/// floors, layer 3's clumps rise from just below the floor tops.
inline constexpr float kLayerY[kBackgroundLayerCount] = {-0.5f, -0.5f, -0.5f, 0.5f};

/// Sheet `sheetIndex` (0 .. kSheetsPerLayer[layer] - 1) of a layer: kSheetSpacing[layer] wide,
/// its pivot in the middle of its width and at its horizon (y = 0). Sheets of one layer tile side
/// by side in index order and wrap around (the last meets the first). Layers 0-2 fill from far
/// below to far above their horizon (layer 0 carries the sky), so a camera 12 units above or
/// below still sees no edge; layer 3 holds clumps (bushes, rocks, trees, pillars) that meet at a
/// low point at the sheet's edges, their fill reaching far down, so that neighbours at different
/// heights join cleanly.
eng::SpriteRef backgroundSheet(int stage, int layer, int sheetIndex);
/// The colour for the run camera's background: the top of the map's sky.
eng::Color skyColor(int stage);

// ---- Enemies and obstacles --------------------------------------------------------------------

inline constexpr int kEnemyKindCount = 17; // ENEMY_NAME 1 .. 17

/// Animation names of every enemy skeleton.
namespace anim {
/// The walk loop (a float or a hop for kinds without legs).
inline constexpr const char* Walk = "Walk";
} // namespace anim

/// An enemy kind's look. In figure units (object scale 1) the figure stands with its feet on
/// y = 0 at x = 0, faces right (+x) at positive x scale and is about one unit wide (body from
/// x = -0.5 to +0.5, weapons and tails may reach further), so that the object's scale is its
/// size and the edge probe half a scale unit ahead looks just past its front.
struct EnemyArt {
    /// The figure with a looping anim::Walk; the same for every enemy of the kind.
    std::shared_ptr<const eng::SkeletonData> skeleton;
    /// The setup pose as one still picture (icons, or a sprite-drawn enemy).
    eng::SpriteRef sprite;
    /// Seconds of one walk cycle at time scale 1.
    float walkCycle = 1;
    /// The object scale the kind was drawn for (uniform, x and y).
    float scale = 1;
    /// The figure's box at that scale, game units (width, height from the feet up).
    eng::Vec2 size;
    /// A trigger box that covers the body at scale 1, figure units: width and height, its bottom
    /// on the feet (centre at (0, bodyBox.y / 2)). Multiply by the object scale for the world.
    eng::Vec2 bodyBox;
    /// The size class it was drawn as: EnemyController::SIZE (SMALL 0 or BIG 1).
    int sizeClass = 0;
};
const EnemyArt& enemyArt(int enemy);

/// The enemy kinds drawn for a map (those whose quests send the run there), small ones first.
const std::vector<int>& stageEnemies(int stage);

/// An obstacle's look: a still picture, feet (its base) on y = 0 at x = 0, about one unit wide
/// at scale 1 like the enemies.
struct ObstacleArt {
    eng::SpriteRef sprite;
    /// The object scale it was drawn for, and the picture's box at that scale (game units).
    float scale = 1;
    eng::Vec2 size;
    /// A trigger box covering it at scale 1, bottom on the base (see EnemyArt::bodyBox).
    eng::Vec2 bodyBox;
};
/// Number of obstacle looks of a map (at least two).
int obstacleCount(int stage);
/// Obstacle `index` (0 .. obstacleCount(stage) - 1) of a map.
const ObstacleArt& obstacleArt(int stage, int index);

// ---- Pickups ----------------------------------------------------------------------------------

/// The point star, 1 unit across, centred on the origin (it spins about its centre).
eng::SpriteRef pointStar();
inline constexpr float kPointStarSize = 1.0f;

/// The friend crystal standing on y = 0 (the top of its floor), kFriendCrystalSize overall: a
/// glowing gem floating over a small pedestal of light. The skeleton floats and shimmers in a
/// looping "Idle"; the sprite is its still setup pose.
std::shared_ptr<const eng::SkeletonData> friendCrystalSkeleton();
eng::SpriteRef friendCrystal();
inline constexpr eng::Vec2 kFriendCrystalSize{1.4f, 2.4f};
/// The crystal's gem, a box in its units (centre, size), for a trigger that matches the picture.
inline constexpr eng::Vec2 kFriendCrystalGemCentre{0.0f, 1.35f};
inline constexpr eng::Vec2 kFriendCrystalGemSize{1.1f, 1.7f};

// ---- Effects ----------------------------------------------------------------------------------

enum class Effect {
    HitBlue,        // "hit - blue 1": an attack's hit, a bright blue-white slash with sparks
    HitPink,        // "hit - pink 1": a stomp, a pink star burst flattened along the ground
    CrystalOpen,    // the friend crystal's opening flash: a ring, shards and glints
    MagicalSparkle, // magical mode: a loop of golden glints around and behind the party
};

/// One particle system of an effect, placed on a child object of the effect's root.
struct EffectPart {
    std::string name;
    eng::Vec2 offset;
    /// The child object's scale (a flattened ring or puff of dust).
    eng::Vec2 scale{1, 1};
    eng::ParticleSettings settings;
};
/// The parts of an effect. All but MagicalSparkle play once and are over within
/// effectDuration(); MagicalSparkle loops until stopped.
const std::vector<EffectPart>& effectParts(Effect which);
/// Seconds until the last particle of a one-shot effect is gone (0 for the looping sparkle).
float effectDuration(Effect which);
/// Adds the effect's particle systems to `root` as named children, drawn in the sorting layer
/// "Effect"; they play on awake. The caller adds what removes the object (eng::OneShotEffect for
/// the one-shot effects).
void buildEffect(eng::GameObject& root, Effect which);

// ---- Start-up ---------------------------------------------------------------------------------

/// Builds every picture, skeleton and mesh of the world now, instead of at first use, with the
/// floor sizes of the shipped templates (a loading moment).
void prepareAllWorldArt();

} // namespace content::art::world
