#pragma once
namespace content::tuning {
// ---- Run scene: the camera ---------------------------------------------------------------------

/// Half the visible height, units. 16 units of height show a character (about 2 tall) big enough
/// on a phone, two height steps up and down, and at 16:9 some 28 units of width: more than two
/// seconds of running at the top speed.
constexpr float kCameraHalfHeight = 8.0f;
/// The camera sits ahead of and above the leader: the leader runs at a quarter of the width from
/// the left edge, so most of the view is what comes, and its feet stay in the lower half.
constexpr float kCameraOffsetX = 7.5f;
constexpr float kCameraOffsetY = 3.0f;
/// The camera's depth (z). It enters the three-dimensional reach of the magical knock-out: at 10
/// units in front of the map, an enemy 20 units to the side is 22.4 away (inside the 25 radius),
/// one 30 units to the side 31.6 (outside).
constexpr float kCameraDepth = -10.0f;
/// Seconds to close 99% of a gap: almost rigid along the run (the leader keeps its place on the
/// screen at every speed), soft in height so jumps do not bob the view.
constexpr float kCameraDampingX = 0.05f;
constexpr float kCameraDampingY = 0.6f;
/// The leader may rise this far above or sink this far below its framed height before the
/// camera follows: a jump does not move the view at all.
constexpr float kCameraDeadZoneY = 2.0f;
/// Knock-out shakes at the enemy's own strength, never more than a third of a unit.
constexpr float kCameraImpulseGain = 1.0f;
constexpr float kCameraMaxShake = 0.35f;

/// Where the first member of a run appears: just above the first floor's top at the origin, so
/// it lands at once.
constexpr float kPartySpawnHeight = 1.0f;
}
