// A skeleton drawn on a UI canvas (the character cards of the home screen). It animates like a
// SkeletonAnimation (game time, callbacks in the animation phase); its `color` (the UI graphic's
// colour) tints the whole figure: white shows its own colours, black turns it into a silhouette.
//
// Placement: the skeleton's origin (its feet) sits at `anchor` within the element's rectangle
// (0..1 from the left and the top; the default is the middle of the bottom edge), one skeleton
// unit being `pixelsPerUnit` reference pixels; skeleton y points up on screen. A figure lets
// presses through to what lies under it (the card, the scroll view) unless raycastTarget is set.
#pragma once

#include "engine/anim/SkeletonPlayer.h"
#include "engine/ui/UiGraphic.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SkeletonGraphic : public UiGraphic {
public:
    SkeletonGraphic() { raycastTarget = false; }
    explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data);
    const char* typeName() const override { return "SkeletonGraphic"; }

    /// Replaces the skeleton: fresh setup pose, empty tracks, no listeners.
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& skeletonData() const { return player_.data(); }
    Skeleton& skeleton() { return player_.skeleton(); }
    AnimationState& state() { return player_.state(); }
    const EventData* findEvent(std::string_view name) const;

    /// The animation track 0 plays from creation (set before the object wakes).
    void setInitialAnimation(std::string name, bool loop = true, float timeScale = 1);

    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(float s) { pixelsPerUnit_ = s; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }

    /// Starts the initial animation, if any.
    void awake() override;
    /// Advances by the frame's game time; animation callbacks run here.
    void animationUpdate() override;
    void drawUi(UiPainter& painter) override;

private:
    SkeletonPlayer player_;
    std::string initialAnimation_;
    bool initialLoop_ = true;
    float initialTimeScale_ = 1;
    float pixelsPerUnit_ = 100;
    Vec2 anchor_{0.5f, 1.0f};
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace eng
