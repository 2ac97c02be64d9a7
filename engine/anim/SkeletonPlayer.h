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
    /// The skeleton, posed as of the last advance.
    Skeleton& skeleton() {
        ensurePosed();
        return skeleton_;
    }
    const Skeleton& skeleton() const {
        ensurePosed();
        return skeleton_;
    }
    /// The state; whoever may change it first sees the pose of the last advance made.
    AnimationState& state() {
        ensurePosed();
        return *state_;
    }
    const AnimationState& state() const { return *state_; }
    /// The skeleton's colour, which no pose changes (read and faded without posing).
    Color color() const { return skeleton_.color(); }
    void setAlpha(float a) { skeleton_.setAlpha(a); }

    /// Advances the state by `dt` and delivers the callbacks. The pose of that moment is made
    /// when something first looks at the skeleton or may change the state (drawing, a callback,
    /// a script), so a figure nobody looks at (headless, or never drawn) is not posed. With
    /// callbacks to deliver it is made first, as they may look at it.
    void advance(float dt);
    /// Poses the skeleton from the state as of the last advance (or its start) unless that
    /// pose is already made; delivers nothing.
    void ensurePosed() const;

    /// Appends the visible slots' triangles, mapped by `toTarget` (skeleton space to world or
    /// canvas), colours multiplied by slot colour, skeleton colour and `tint`. Slots whose box
    /// misses `view` (in the target's units) are skipped.
    void appendMesh(const Affine& toTarget, const Color& tint, std::vector<Vertex>& vertices,
                    std::vector<uint32_t>& indices, const Bounds* view = nullptr) const;

private:
    // Posed lazily (see advance); the pose is a function of the state alone.
    mutable Skeleton skeleton_;
    std::unique_ptr<AnimationState> state_;
    // Replaced states that may still be delivering callbacks; freed at the next advance.
    std::vector<std::unique_ptr<AnimationState>> retired_;
    mutable bool posed_ = false;
};

} // namespace eng
