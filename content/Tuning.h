// The game's tuning numbers that the rules leave open, in one place, each with its unit and the
// reason for its value. Units: lengths in game units (a character is about 2 tall), times in
// seconds, masses in the physics layer's mass units, speeds in units per second.
//
// The physics step is the engine's fixed 0.02 s (eng::Time::fixedDeltaTime). A jump is one
// upward force of GlobalController::nowjumppower (1000) acting for exactly one step, so its
// take-off speed is 1000 x 0.02 / kCharacterMass; every jump number below follows from that.
#pragma once

namespace content::tuning {

// ---- Party: bodies and the jump -------------------------------------------------------------

/// World gravity, units per second squared (downwards). Strong enough that jumps feel crisp
/// rather than floaty: with the take-off speed below a jump rises 3.7 units (almost twice a
/// character's height) and lands 1.11 s later. Every world of the game uses it.
constexpr float kGravity = 24.0f;

/// Mass of a character's body. Take-off speed = 1000 x 0.02 / 1.5 = 13.33 units/s. One jump
/// then stays 1.11 s in the air and covers 13.3 units at the starting speed 12, so it clears
/// the 10-unit cliffs of the first maps with room to spare (12.4 units even onto a floor one
/// step higher); at the top speed 25 a first jump covers 27.8 units and a double jump more, so
/// the widest cliff there (14 units) never needs perfect timing.
constexpr float kCharacterMass = 1.5f;

/// The character's body box: a little narrower than the art so that shoulders and hair do not
/// catch on floor edges, as tall as the figure (feet at the object's origin).
constexpr float kBodyWidth = 0.9f;
constexpr float kBodyHeight = 1.8f;

/// Floors and bodies slide without friction: the running speed is written every frame, and
/// friction would only make landings stick for a step.
constexpr float kBodyFriction = 0.0f;

/// The ground test accepts contacts whose normal is within this many degrees of straight up:
/// floors tilt by at most 2.5 degrees, a floor's side is at 90 degrees and must not count.
constexpr float kGroundMaxTiltDegrees = 45.0f;

// ---- Party: attack and stomp areas ------------------------------------------------------------

/// The close-range attack area: a box in front of the character from just in front of its
/// body to 2.5 units ahead, from the feet to above the head, so an attack reaches an enemy
/// that is one stride away and enemies of every size class.
constexpr float kAttackAreaWidth = 2.4f;
constexpr float kAttackAreaHeight = 2.4f;
constexpr float kAttackAreaAhead = 1.3f; // centre, ahead of the character's origin
constexpr float kAttackAreaUp = 1.1f;    // centre, above the feet

/// The stomp area: the soles and a little below. It reaches 0.45 below the feet, further than
/// a fall moves in one physics step even after a double jump (0.38 units at 19 units/s), so a
/// character coming down on an enemy always touches it with the stomp area at least one step
/// before its body (a stomp never costs the party its leader). It is narrower than the body, so
/// running into an enemy's side in mid-air is a hit, not a stomp.
constexpr float kStompAreaWidth = 0.8f;
constexpr float kStompAreaHeight = 0.7f;
constexpr float kStompAreaUp = -0.1f; // centre, above the feet

// ---- Party: the line on screen ---------------------------------------------------------------

/// Height of the centre of a character's name plate above its feet: clear of the tallest hat
/// (2.35) by a little more than half the plate's height.
constexpr float kNamePlateHeight = 2.75f;
/// Em size of the name plate text, units: readable on a phone, smaller than a head.
constexpr float kNamePlateTextSize = 0.36f;

// ---- Attack objects ---------------------------------------------------------------------------

/// Thrown stars (Quillon). Their impulses are fixed by the rules ((18, 32), (30, 24), (42, 12)
/// at speed 12); a light star under triple gravity turns them into three readable arcs that come
/// down 12 to 15 units ahead, between 0.7 and 4.9 units above the launch point, the first one
/// still flying faster than the party (15 units/s against 12).
constexpr float kStarMass = 1.2f;
constexpr float kStarGravityScale = 3.0f;

/// Galvessa's thrown object: impulse (28.8 x 0.9..1.2, 12..15) at speed 12. At this mass it
/// flies at 17..23 units/s and lobs 2 units up, coming down on enemies 12 to 20 units ahead.
constexpr float kGalvessaMass = 1.5f;
constexpr float kGalvessaGravityScale = 1.0f;

/// Wistara's thrown object: impulse (24, 2) at speed 12, from behind and above the character.
/// Light and half-weighted, it sails over the party at 24 units/s and sinks to the enemies'
/// height about 9 units ahead of the character.
constexpr float kWistaraMass = 1.0f;
constexpr float kWistaraGravityScale = 0.5f;

/// Dravina's spent cartridge: impulse (-0.5, 15). Heavy for its size, so that it only hops
/// 0.2 units out of the pistol (3 units/s) and drops almost straight onto the floor behind the
/// running party, half a second later; at this bounciness it clinks there three times within
/// its one-second life, each bounce lower.
constexpr float kCartridgeMass = 5.0f;
constexpr float kCartridgeBounciness = 0.45f;
/// The spin torque (-50..-199 for one step) turns such a small body faster than the eye
/// follows; damping brings it down to a readable tumble within a quarter of a second.
constexpr float kCartridgeAngularDamping = 6.0f;

// ---- Run scene: the camera ---------------------------------------------------------------------

/// Half the visible height, units. 17 units of height show a character (about 2 tall) big enough
/// on a phone and two height steps up and down; at 16:9 the view is 30 units wide.
constexpr float kCameraHalfHeight = 8.5f;
/// Windows narrower than 16:9 (4:3, portrait phones) show the 16:9 view's whole width, 30 units,
/// with more above and below it, rather than the same height with less ahead: the leader keeps
/// its place in the frame the HUD is laid out on and its 20 units of view ahead.
constexpr float kCameraMinAspect = 16.0f / 9.0f;
/// The camera sits ahead of and above the leader. 5 ahead puts the leader a third of the way in
/// from the left edge: a party of four (the last member 9 behind) stays in view, and 20 units of
/// what comes are seen (1.7 s at the first speed, 0.8 s at the top speed 25). 3.5 above puts
/// the feet 70% of the way down, so that a single jump stays under the HUD's band.
constexpr float kCameraOffsetX = 5.0f;
constexpr float kCameraOffsetY = 3.5f;
/// The HUD's band at the top of the view that no member of the party may enter: the mileage
/// panel, the quest box and the pause button reach 192 canvas pixels down, the row of total
/// mileage and stars under the panel 276; at 1080 canvas pixels for 17 units that is 4.35 units.
constexpr float kCameraHudBand = 4.4f;
/// How far above its feet a member reaches: the top of its name plate.
constexpr float kCameraPartyTop = kNamePlateHeight + 0.3f;
/// Followers jumping or on a higher floor lift the view at most this much (then they may pass
/// under the band rather than push the leader down to the bottom edge); the leader itself is
/// always kept clear of the band.
constexpr float kCameraMaxPartyRaise = 3.0f;
/// The camera's depth (z). It enters the three-dimensional reach of the magical knock-out: at 10
/// units in front of the map, an enemy 20 units to the side is 22.4 away (inside the 25 radius),
/// one 30 units to the side 31.6 (outside).
constexpr float kCameraDepth = -10.0f;
/// Seconds to close 99% of a gap: almost rigid along the run (the leader keeps its place on the
/// screen at every speed), soft in height so jumps do not bob the view.
constexpr float kCameraDampingX = 0.05f;
constexpr float kCameraDampingY = 0.6f;
/// The leader may rise or sink this far from its framed height before the camera follows: small
/// hops leave the view still, and after a jump the feet settle at most this far from their
/// place (between 65% and 76% of the way down the screen).
constexpr float kCameraDeadZoneY = 1.0f;
/// Knock-out shakes at the enemy's own strength, never more than a third of a unit.
constexpr float kCameraImpulseGain = 1.0f;
constexpr float kCameraMaxShake = 0.35f;

/// Where the first member of a run appears: a hair above the first floor's top (1.5 above the
/// segment's centre, which lies at height 0), so it stands from the first frame.
constexpr float kPartySpawnHeight = 1.55f;

// ---- Sound: the mix ---------------------------------------------------------------------------

/// The mix's gains on the two sound players, on top of the player's volume (0.1 when a switch is
/// on). The synthesized tracks sit at -14.5 to -16.5 dBFS RMS at full scale, so at volume 0.1 the
/// music alone would play at about -35 dBFS, far under what players are used to. At this gain
/// (+15 dB) a track plays at about -20 dBFS RMS and a run, effects included, at about -18, its
/// peaks under -1 dBFS (the master bus's limiter catches a pile of effects).
constexpr float kMusicMixGain = 5.6f;
/// Effects 3 dB above the music's gain: a landing, a swing or a knock-out stands out of the
/// music (their loudest moments about 6 dB above the music's level) without burying it.
constexpr float kEffectsMixGain = 7.9f;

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
/// Obstacles by map, in the order of the map's obstacle pictures: what would roll (a log, a snow
/// boulder, a lava rock, a barrel) rolls slowly towards the party and never turns back; the rest
/// stands still. The meadow, the first map, keeps its obstacles still.
constexpr float kObstacleSpeed[8][3] = {
    {0.0f, 0.0f, 0.0f}, // Meadow: boulder, stump
    {1.2f, 0.0f, 0.0f}, // Swamp: rolling log, toadstool
    {0.0f, 0.0f, 0.0f}, // Cave: stalagmite, crystal rock
    {0.0f, 0.0f, 0.0f}, // Desert: barrel cactus, clay pot
    {0.0f, 2.0f, 0.0f}, // Snow: ice block, rolling snow boulder
    {1.5f, 0.0f, 0.0f}, // Volcano: rolling lava rock, obsidian spire
    {0.0f, 0.0f, 0.0f}, // Forest: stump, mushrooms
    {0.0f, 1.0f, 0.0f}, // Catsle: crate, rolling barrel, urn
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
/// How far each layer's pictures are drawn to the right of their sheets' positions. The rules
/// recycle a sheet 100 units behind the leader, which leaves the nearest layer (three sheets of
/// 51.2) only 28 units of picture ahead of a leader whom the camera frames 7.5 units ahead: not
/// enough for a 20:9 screen at that layer's parallax. Moving its pictures 6.5 units forward
/// keeps at least 4.7 units to spare on both sides up to 21:9 (the far layers have plenty).
constexpr float kBackgroundPictureShift[4] = {0.0f, 0.0f, 0.0f, 6.5f};

} // namespace world

} // namespace content::tuning
