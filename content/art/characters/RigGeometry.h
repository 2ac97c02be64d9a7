// The shared humanoid rig's measures, in game units, and the bone frames the parts are drawn in.
// Every bone's setup rotation is 0 unless noted, so a part is drawn as it hangs in the setup
// pose: limbs hang along -y from their joint, the figure faces -x.
//
// Rotation keys (degrees added to the setup) mean, for the hanging limbs: negative swings the
// hand or foot forward (-90 points it straight ahead, -180 straight up); for the torso, the head
// and the spin bone: positive leans forward; for the back piece and the hair tail: positive
// blows it backwards.
#pragma once

#include "engine/core/Math.h"

namespace content::art::rig {

using eng::Vec2;

// Bone positions, each relative to its parent.
inline constexpr Vec2 kSpin{0, 1.0f};      // root: the figure's middle, pivot of somersaults
inline constexpr Vec2 kHip{0, -0.42f};     // spin: the pelvis, 0.58 above the feet
inline constexpr Vec2 kLegB{0.1f, -0.02f}; // hip: the far leg's top
inline constexpr Vec2 kLegF{-0.1f, -0.02f};
inline constexpr float kLegLength = 0.44f; // leg top to the foot bone (the ankle)
inline constexpr Vec2 kTorso{0, 0};        // hip: the torso is drawn from y -0.14 to 0.5
inline constexpr Vec2 kHead{0, 0.47f};     // torso: the neck; the head is drawn above it
inline constexpr Vec2 kShoulderB{0.14f, 0.4f};
inline constexpr Vec2 kShoulderF{-0.14f, 0.4f};
inline constexpr float kArmLength = 0.3f;  // shoulder to the hand bone (the wrist)
inline constexpr Vec2 kBack{0.16f, 0.38f}; // torso: where capes, scarves and wings hang from
inline constexpr Vec2 kHat{0, 0.9f};       // head: near the top of the head
inline constexpr Vec2 kTail{0.4f, 0.74f};  // head: where ponytails and braids are tied
inline constexpr Vec2 kGrip{0, -0.03f};    // hand: the weapon's grip

// The head in its bone's frame: an ellipse whose top is at 0.95 (2.0 above the feet).
inline constexpr Vec2 kHeadCentre{0, 0.47f};
inline constexpr float kHeadRx = 0.53f;
inline constexpr float kHeadRy = 0.48f;
// Eyes (near and far) in the head's frame; the face looks to -x.
inline constexpr Vec2 kEyeNear{-0.29f, 0.4f};
inline constexpr Vec2 kEyeFar{0.01f, 0.41f};

} // namespace content::art::rig
