// What the world skeleton and the UI figure share: a skeleton instance, its animation state, the
// per-frame advance, and turning the posed skeleton into coloured triangles.
#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/DrawList.h"

#include <memory>
#include <vector>

namespace eng {

class SkeletonPlayer {
public:
    explicit SkeletonPlayer(std::shared_ptr<const SkeletonData> data = nullptr);

    /// A fresh skeleton and state for `data` (null: an empty skeleton that draws nothing). Safe
    /// from inside the old state's own callbacks: that state lives until the next advance.
    void setData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& data() const { return skeleton_.data(); }
    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    AnimationState& state() { return *state_; }
    const AnimationState& state() const { return *state_; }

    /// Advances the state by `dt`, poses the skeleton and delivers the callbacks.
    void advance(float dt);
    /// Poses the skeleton from the current state if it was never advanced (a figure drawn in
    /// its first frame); delivers nothing.
    void ensurePosed();

    /// Appends the visible slots' triangles, mapped by `toTarget` (skeleton space to world or
    /// canvas), colours multiplied by slot colour, skeleton colour and `tint`. Slots whose box
    /// misses `view` (in the target's units) are skipped.
    void appendMesh(const Affine& toTarget, const Color& tint, std::vector<Vertex>& vertices,
                    std::vector<uint32_t>& indices, const Bounds* view = nullptr) const;

private:
    Skeleton skeleton_;
    std::unique_ptr<AnimationState> state_;
    // Replaced states that may still be delivering callbacks; freed at the next advance.
    std::vector<std::unique_ptr<AnimationState>> retired_;
    bool posed_ = false;
};

} // namespace eng
