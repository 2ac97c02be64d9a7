/*
 * Keeps one figure's pose in two copies: rest_, the setup pose with code-chosen attachments, and
 * pose_, the working copy that callers may edit. Resetting copies rest_ over pose_, and
 * updateWorldTransform turns pose_ into the matrices that bonePosition reads. An edit to pose_
 * therefore shows in bone positions after the next update.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/Log.h"

namespace eng {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Null data becomes an empty skeleton, so the other methods can dereference data_ without a
    // check.
    if (!data_) data_ = std::make_shared<SkeletonData>("<none>");
    rest_ = data_->setupPose();
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    pose_ = rest_;
}

void Skeleton::updateWorldTransform() {
    const auto& bones = data_->bones();
    world_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const BonePose& p = pose_.bones[i];
        Affine local = Affine::trs(p.position, p.rotation, p.scale);
        // A parent's index is lower than its child's (addBone refuses others), so world_[parent]
        // is already this pass's value.
        world_[i] = bones[i].parent >= 0 ? world_[bones[i].parent] * local : local;
    }
}

Vec2 Skeleton::bonePosition(std::string_view bone) const {
    int i = data_->findBone(bone);
    if (i < 0 || i >= int(world_.size())) {
        Log::error("skeleton '" + data_->name() + "': no bone '" + std::string(bone) + "'");
        return {};
    }
    return {world_[i].tx, world_[i].ty};
}

bool Skeleton::setAttachment(std::string_view slot, std::string_view attachment) {
    int s = data_->findSlot(slot);
    if (s < 0) {
        Log::error("skeleton '" + data_->name() + "': no slot '" + std::string(slot) + "'");
        return false;
    }
    if (attachment.empty()) {
        // Written to both poses: pose_ changes the figure now, rest_ carries the choice through
        // the next reset.
        pose_.slots[s].attachment = rest_.slots[s].attachment = -1;
        return true;
    }
    int a = data_->findAttachment(s, attachment);
    if (a < 0) {
        Log::error("skeleton '" + data_->name() + "': slot '" + std::string(slot) +
                   "' has no attachment '" + std::string(attachment) + "'");
        return false;
    }
    pose_.slots[s].attachment = rest_.slots[s].attachment = a;
    return true;
}

} // namespace eng
