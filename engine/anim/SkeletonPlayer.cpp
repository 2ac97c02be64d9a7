/*
 * Ties a skeleton to its animation state and poses it lazily. Advancing moves the state on and
 * marks the pose stale; the first reader afterwards has the state written into the skeleton, and
 * later readers reuse it. Building the mesh uses the pose as it stands, so callers pose first.
 */
#include "engine/anim/SkeletonPlayer.h"

namespace eng {

// The skeleton member is declared before the state, so it is already built when its data pointer
// is read here.
SkeletonPlayer::SkeletonPlayer(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(std::make_unique<AnimationState>(skeleton_.dataPtr())) {}

void SkeletonPlayer::setData(std::shared_ptr<const SkeletonData> data) {
    skeleton_ = Skeleton(std::move(data));
    retired_.push_back(std::move(state_));
    // Read from the skeleton because `data` has been moved from by now.
    state_ = std::make_unique<AnimationState>(skeleton_.dataPtr());
    posed_ = false;
}

void SkeletonPlayer::advance(float dt) {
    retired_.clear();
    state_->update(dt);
    posed_ = false;
    if (state_->hasUndelivered()) ensurePosed();
    state_->deliverCollected();
}

void SkeletonPlayer::ensurePosed() const {
    if (posed_) return;
    state_->applyPose(skeleton_);
    posed_ = true;
}

void SkeletonPlayer::appendMesh(const Affine& toTarget, const Color& tint,
                                std::vector<Vertex>& vertices, std::vector<uint32_t>& indices,
                                const Bounds* view) const {
    const SkeletonData& data = skeleton_.data();
    const SkeletonPose& pose = skeleton_.pose();
    Color figure = skeleton_.color() * tint;
    // Alpha is clamped before it multiplies slot colours: a skeleton alpha of 4 with a tint alpha
    // of 0.5 counts as 1, not 2.
    figure.a = clamp01(figure.a);
    if (figure.a <= 0) return;
    const auto& slots = data.slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotPose& sp = pose.slots[i];
        if (sp.attachment < 0) continue;
        const AttachmentData& att = data.attachments(int(i))[sp.attachment];
        const VectorMesh& mesh = att.sprite->mesh();
        Color c = sp.color * figure;
        if (c.a <= 0 || mesh.empty()) continue;
        // Applied right to left: picture to bone space, bone to skeleton space, skeleton to
        // target.
        Affine m = toTarget * skeleton_.boneTransform(slots[i].bone) * att.placement;
        if (view) {
            Bounds b = mesh.transformedBounds(m);
            if (b.max.x < view->min.x || b.min.x > view->max.x || b.max.y < view->min.y ||
                b.min.y > view->max.y)
                continue;
        }
        // Each mesh numbers its vertices from 0, so its indices are shifted by the count already
        // present: after 100 vertices, index 2 becomes 102. The raw pointers are taken after each
        // resize, which may move the buffer.
        size_t base = vertices.size(), nv = mesh.positions.size();
        vertices.resize(base + nv);
        Vertex* out = vertices.data() + base;
        const Vec2* pos = mesh.positions.data();
        const Color* col = mesh.colors.data();
        for (size_t k = 0; k < nv; ++k)
            out[k] = {m.apply(pos[k]), col[k] * c, {}};
        size_t ib = indices.size();
        indices.resize(ib + mesh.indices.size());
        uint32_t* oi = indices.data() + ib;
        for (size_t k = 0; k < mesh.indices.size(); ++k)
            oi[k] = uint32_t(base) + mesh.indices[k];
    }
}

} // namespace eng
