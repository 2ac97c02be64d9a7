#include "engine/anim/SkeletonPlayer.h"

namespace eng {

SkeletonPlayer::SkeletonPlayer(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(std::make_unique<AnimationState>(skeleton_.dataPtr())) {}

void SkeletonPlayer::setData(std::shared_ptr<const SkeletonData> data) {
    skeleton_ = Skeleton(std::move(data));
    retired_.push_back(std::move(state_));
    state_ = std::make_unique<AnimationState>(skeleton_.dataPtr());
    posed_ = false;
}

void SkeletonPlayer::advance(float dt) {
    retired_.clear();
    state_->update(dt);
    state_->apply(skeleton_);
    posed_ = true;
}

void SkeletonPlayer::ensurePosed() {
    if (posed_) return;
    state_->applyPose(skeleton_);
    posed_ = true;
}

void SkeletonPlayer::appendMesh(const Affine& toTarget, const Color& tint,
                                std::vector<Vertex>& vertices,
                                std::vector<uint32_t>& indices) const {
    const SkeletonData& data = skeleton_.data();
    const SkeletonPose& pose = skeleton_.pose();
    Color figure = skeleton_.color() * tint;
    figure.a = clamp01(figure.a);
    if (figure.a <= 0) return;
    const auto& slots = data.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotPose& sp = pose.slots[i];
        if (sp.attachment < 0) continue;
        const ArtMesh& mesh = *data.attachments(int(i))[sp.attachment].mesh;
        Color c = sp.color * figure;
        if (c.a <= 0 || mesh.empty()) continue;
        Affine m = toTarget * skeleton_.boneTransform(slots[i].bone);
        auto base = uint32_t(vertices.size());
        for (size_t k = 0; k < mesh.positions.size(); ++k)
            vertices.push_back({m.apply(mesh.positions[k]), mesh.colors[k] * c, {}});
        for (uint32_t idx : mesh.indices)
            indices.push_back(base + idx);
    }
}

} // namespace eng
