// The animated state of a skeleton in local terms: one pose per bone and per slot. Animations
// write poses, tracks and crossfades blend them, the skeleton turns them into world transforms.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng {

struct BonePose {
    Vec2 position;
    float rotation = 0; // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

struct SlotPose {
    Color color;
    int attachment = -1; // index into the slot's attachments, -1 = nothing shown
};

struct SkeletonPose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
};

/// Shortest signed difference b - a in degrees, in (-180, 180].
float angleDelta(float a, float b);

/// out := lerp(from, to, w) for every bone and slot colour; rotations take the shorter way.
/// Attachments come from `to` (a crossfade shows the incoming entry's attachments at once).
/// `out` may be `to`.
void blendPose(const SkeletonPose& from, const SkeletonPose& to, float w, SkeletonPose& out);

} // namespace eng
