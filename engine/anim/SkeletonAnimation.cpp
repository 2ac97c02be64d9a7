/*
 * Puts a skeleton player into the frame's phases. Waking starts the stored initial animation on
 * track 0, the animation phase advances the player by the frame's delta time, and drawing poses
 * the figure, builds its triangles and queues them under the renderer's sort key.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Time.h"

namespace eng {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : player_(std::move(data)) {}

void SkeletonAnimation::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    player_.setData(std::move(data));
}

const EventData* SkeletonAnimation::findEvent(std::string_view name) const {
    return player_.data().findEvent(name);
}

void SkeletonAnimation::setInitialAnimation(std::string name, bool loop, float timeScale) {
    initialAnimation_ = std::move(name);
    initialLoop_ = loop;
    initialTimeScale_ = timeScale;
}

void SkeletonAnimation::awake() {
    if (initialAnimation_.empty()) return;
    // The returned entry can be null, in which case there is nothing to give the time scale to.
    if (TrackEntry* e = state().setAnimation(0, initialAnimation_, initialLoop_))
        e->setTimeScale(initialTimeScale_);
}

void SkeletonAnimation::animationUpdate() {
    player_.advance(Time::deltaTime());
}

void SkeletonAnimation::draw(DrawList& list) {
    player_.ensurePosed();
    // Clearing keeps the vectors' capacity, so later frames can refill them without allocating
    // again.
    vertices_.clear();
    indices_.clear();
    const Bounds view = list.viewBeforeShift();
    player_.appendMesh(transform().worldMatrix(), Color{1, 1, 1, 1}, vertices_, indices_, &view);
    list.add(sortKey(), vertices_.data(), uint32_t(vertices_.size()), indices_.data(),
             uint32_t(indices_.size()));
}

} // namespace eng
