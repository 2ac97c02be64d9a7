/*
 * Shows a skeleton inside a UI element by leaning on the player for all animation work. The
 * animation phase advances the player by the frame's game time; drawing then poses the skeleton if
 * that is still due, maps it into the element's rectangle and hands the triangles to the painter.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/core/Time.h"

namespace eng {

SkeletonGraphic::SkeletonGraphic(std::shared_ptr<const SkeletonData> data)
    : player_(std::move(data)) {
    raycastTarget = false;
}

void SkeletonGraphic::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    player_.setData(std::move(data));
}

const EventData* SkeletonGraphic::findEvent(std::string_view name) const {
    return player_.data().findEvent(name);
}

void SkeletonGraphic::setInitialAnimation(std::string name, bool loop, float timeScale) {
    initialAnimation_ = std::move(name);
    initialLoop_ = loop;
    initialTimeScale_ = timeScale;
}

void SkeletonGraphic::awake() {
    if (initialAnimation_.empty()) return;
    // Only the entry that comes back can take the time scale, hence the null check.
    if (TrackEntry* e = state().setAnimation(0, initialAnimation_, initialLoop_))
        e->setTimeScale(initialTimeScale_);
}

void SkeletonGraphic::animationUpdate() {
    player_.advance(Time::deltaTime());
}

void SkeletonGraphic::drawUi(UiPainter& painter) {
    player_.ensurePosed();
    Rect r = painter.rect();
    // With a rectangle at (10, 20) of 200 by 300 and the default anchor, the origin is (110, 320);
    // at 100 pixels per unit the skeleton point (0, 1) lands at (110, 220).
    Vec2 origin{r.x + r.w * anchor_.x, r.y + r.h * anchor_.y};
    // Skeleton space has y up, the element's space y down.
    Affine toLocal{pixelsPerUnit_, 0, 0, -pixelsPerUnit_, origin.x, origin.y};
    vertices_.clear();
    indices_.clear();
    player_.appendMesh(toLocal, color, vertices_, indices_);
    painter.triangles(vertices_.data(), uint32_t(vertices_.size()), indices_.data(),
                      uint32_t(indices_.size()));
}

} // namespace eng
