// A skeleton-animated figure in the world: advances its animation state with game time in the
// animation phase of the frame (events and completions fire there) and draws its slots through
// the object's transform, so a negative x scale mirrors it. A renderer: it sits in a sorting
// layer like sprites do.
//
//   auto* sa = obj.addComponent<eng::SkeletonAnimation>(content::skeletons::slime());
//   sa->setInitialAnimation("Walk");
//   ...
//   sa->state().setAnimation(0, "Run", true)->setTimeScale(2.0f);
#pragma once

#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SkeletonAnimation : public Renderer {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    const char* typeName() const override { return "SkeletonAnimation"; }

    /// Replaces the skeleton: fresh setup pose, empty tracks, no listeners.
    void setSkeletonData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& skeletonData() const { return player_.data(); }
    Skeleton& skeleton() { return player_.skeleton(); }
    AnimationState& state() { return player_.state(); }
    /// The state as it stands, for reading: the figure is not posed for it.
    const AnimationState& state() const { return std::as_const(player_).state(); }
    /// The skeleton's event definition of that name, or nullptr.
    const EventData* findEvent(std::string_view name) const;

    /// The animation track 0 plays from creation (set by the template before the object wakes).
    void setInitialAnimation(std::string name, bool loop = true, float timeScale = 1);

    /// Overall opacity of the figure (the skeleton colour's alpha); drawn clamped to 0..1.
    float alpha() const { return player_.color().a; }
    void setAlpha(float a) { player_.setAlpha(a); }

    /// Starts the initial animation, if any.
    void awake() override;
    /// Advances by the frame's game time; animation callbacks run here.
    void animationUpdate() override;
    void draw(DrawList& list) override;

private:
    SkeletonPlayer player_;
    std::string initialAnimation_;
    bool initialLoop_ = true;
    float initialTimeScale_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace eng
