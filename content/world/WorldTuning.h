// The world's tuning numbers, each with its unit and the reason for its value. Units: lengths in
// game units (a character is about 2 tall), times in seconds, masses in the physics layer's mass
// units, speeds in units per second. They join the game's other tuning numbers in
// content/Tuning.h once that file is in the tree.
#pragma once

namespace content::tuning {

// ==== World: floors, enemies, pickups, backgrounds ==========================================
// The world engineer's numbers (content/world/); see docs/World.md for the pictures they fit.

namespace world {

// ---- Floor segments ---------------------------------------------------------------------------

/// Half-widths of the LONG, MIDDLE, SHORT and GOAL segments' contact boxes. A long segment takes
/// 3.3 s to cross at the starting speed 12 (room for up to four enemies 10 units apart), a short
/// one 1 s (one jump lands on it, the next leaves it); about nine segments and cliffs make the
/// first map's 300 units.
constexpr float kFloorHalfWidth[4] = {20.0f, 12.0f, 6.0f, 15.0f};
/// Half the height of every segment's contact box: contents stand 1.5 above the segment's
/// centre. The box is thin so that the lowest floor height of a run (its centre) lies just below
/// the lowest landing surface; the fall check and the camera guard count from it.
constexpr float kFloorHalfHeight = 1.5f;
/// The top corners of a segment's box are cut by this much, so a character landing on the very
/// edge slides onto the top instead of catching on a corner.
constexpr float kFloorCornerBevel = 0.15f;
/// The goal gate's trigger: as wide as a stride and taller than a jump's apex above the floor
/// (3.7), so the leader cannot hop over it; it fits inside the gate picture's opening.
constexpr float kGoalGateWidth = 2.0f;
constexpr float kGoalGateHeight = 5.0f;

// ---- Enemies and obstacles --------------------------------------------------------------------

/// Masses of small and big figures. The knock-out impulses are the rules' (25 up for an attack,
/// 7-13 for a stomp): a small enemy is knocked 6 units into the air, a big one 2, and both fall
/// out of the world spinning.
constexpr float kSmallEnemyMass = 1.5f;
constexpr float kBigEnemyMass = 2.5f;
/// Obstacles stand their ground: heavy, so a stomp barely moves them before they drop away.
constexpr float kObstacleMass = 3.0f;
/// Screen shake of an attack knock-out (impulse velocity (1, 1)): a small enemy nudges the view
/// by 0.15 units for a third of a second, a big one by 0.3.
constexpr float kSmallShakeAmplitude = 0.15f;
constexpr float kBigShakeAmplitude = 0.3f;
constexpr float kShakeDuration = 0.35f;

/// Walking speeds by ENEMY_NAME (index 0, the obstacles, see kObstacleSpeed). The party runs at
/// 12-25, so an enemy's speed decides how it meets the party rather than whether: slow heavies
/// stand almost still to be jumped, quick small ones close the gap and must be timed.
constexpr float kEnemySpeed[18] = {
    0.0f, // Obstacle
    1.5f, // Slime: hops along
    2.5f, // Goblin
    1.8f, // Orge
    3.0f, // RedCrab: scuttles
    1.5f, // Hippo (the blue dragon)
    1.0f, // StoneGolem
    2.5f, // RedFlog
    3.2f, // Minotaur: charges
    2.2f, // SkeletonFighter
    1.5f, // SnowJr
    1.0f, // SnowMan
    3.0f, // FireBall: darts
    1.2f, // FireGiant
    2.0f, // Mandragora
    0.6f, // OldBigTree: barely moves
    2.0f, // ArmorGhost
    1.4f, // KingdomKnight
};
/// Obstacles by map: the first stands still, the second rolls or slides slowly towards the party
/// on the maps where something would (a snowball, a barrel, a lava rock), and never turns back.
constexpr float kObstacleSpeed[8][2] = {
    {0.0f, 0.0f}, // Meadow: rock, stump
    {0.0f, 1.2f}, // Swamp: mossy log, rolling barrel
    {0.0f, 0.0f}, // Cave: stalagmite, crystal cluster
    {0.0f, 0.0f}, // Desert: cactus, sandstone block
    {0.0f, 2.0f}, // Snow: ice block, rolling snowball
    {0.0f, 1.5f}, // Volcano: basalt, rolling lava rock
    {0.0f, 0.0f}, // Forest: mushroom, thorn bush
    {0.0f, 1.0f}, // Catsle: crate, rolling barrel
};

// ---- Pickups ----------------------------------------------------------------------------------

/// The star's body. Its launch impulse is the rules' 25-34 up: at this mass it pops 2-4 units out
/// of the enemy (in reach of a running party) instead of leaving the screen.
constexpr float kStarMass = 2.5f;
/// Radius of the star's trigger (what the party touches) and of its solid core that bounces on
/// floors.
constexpr float kStarRadius = 0.45f;
constexpr float kStarCoreRadius = 0.3f;
constexpr float kStarBounciness = 0.45f;

// ---- Backgrounds ------------------------------------------------------------------------------

/// Depth (z) of the four layers, far to near: within the background's sorting layer the far
/// layers draw first. Their parallax and heights are the art's (the sheets were painted for
/// them); see docs/World.md for why those parallaxes keep every layer covered.
constexpr float kBackgroundLayerZ[4] = {40.0f, 30.0f, 20.0f, 10.0f};

} // namespace world

} // namespace content::tuning
