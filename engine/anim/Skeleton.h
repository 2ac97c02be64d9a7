// One posed instance of a SkeletonData: the current local pose of every bone and slot, the bones'
// transforms in skeleton space, and an overall colour whose alpha fades the whole figure.
#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPose.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    /// The local pose; animation state writes it each frame, code may adjust it afterwards.
    SkeletonPose& pose() { return pose_; }
    const SkeletonPose& pose() const { return pose_; }
    /// Back to the setup pose, with the attachments chosen by setAttachment.
    void setToSetupPose();

    /// Recomputes bone transforms in skeleton space from the local pose (parents first).
    void updateWorldTransform();
    /// A bone's transform in skeleton space (valid after updateWorldTransform).
    const Affine& boneTransform(int bone) const { return world_[bone]; }
    /// Position of the named bone's origin in skeleton space, or (0, 0) with a log line.
    Vec2 bonePosition(std::string_view bone) const;

    /// Shows the named attachment on the named slot ("" hides it) from now on, wherever
    /// animations do not key that slot. False, with a log line, when either name is unknown.
    bool setAttachment(std::string_view slot, std::string_view attachment);

    /// Multiplies every slot's colour; alpha 0 makes the figure invisible.
    const Color& color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }

private:
    std::shared_ptr<const SkeletonData> data_;
    SkeletonPose pose_;
    SkeletonPose rest_; // the setup pose with code-chosen attachments
    std::vector<Affine> world_;
    Color color_{1, 1, 1, 1};
};

} // namespace eng
