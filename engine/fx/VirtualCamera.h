// The camera rig: a virtual camera on its own object follows a target with smoothing, an offset
// and a look-ahead in the target's direction of travel, and shakes with camera impulses. Each
// late update it moves its own object to the framed position (unshaken) and places the object
// that carries the scene's camera (its output: by default the scene's first camera) there with
// the shake on top.
//
// Clearing the follow target leaves the rig exactly where it is; setting a new one glides there
// with the usual smoothing. The very first framing after the rig becomes active snaps, so a
// scene does not open with a swoop. Depth (z) is never changed by following.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {

struct VirtualCameraSettings {
    /// Where the camera sits relative to the target (x ahead, y up), world units.
    Vec2 offset{0, 0};
    /// Seconds to close 99% of a gap, per axis; 0 follows rigidly.
    Vec2 damping{0.25f, 0.4f};
    /// The target may move this far from the framed point (half-sizes) before the camera moves.
    Vec2 deadZone{0, 0};
    /// Frames the point where the target will be this many seconds ahead.
    float lookAheadTime = 0;
    /// Seconds over which the measured target velocity is smoothed for the look-ahead.
    float lookAheadSmoothing = 0.3f;
    /// Look ahead horizontally only (jumps do not bob the view).
    bool lookAheadIgnoreY = true;
    /// Longest look-ahead, world units (a teleported target does not fling the view).
    float maxLookAhead = 8;
    /// Strength of camera impulses felt; 0 ignores them.
    float impulseGain = 1;
    /// Longest shake displacement, world units, however many impulses add up.
    float maxShake = 0.8f;

    // Keeping what is framed clear of the top of the view (a band where the UI draws). Off while
    // viewHalfHeight is 0.
    /// Half the view's height the band is measured in, world units.
    float viewHalfHeight = 0;
    /// World units at the top of the view kept clear.
    float topMargin = 0;
    /// How far above its position an object of the target or the group reaches (a head, a label).
    float objectTop = 0;
    /// The group (see setGroup) may lift the view this far above where the target alone puts it;
    /// the target itself is kept clear whatever it takes.
    float maxGroupRaise = 0;
};

class VirtualCamera : public Component {
public:
    explicit VirtualCamera(VirtualCameraSettings settings = {}) : settings_(settings) {}
    const char* typeName() const override { return "VirtualCamera"; }

    VirtualCameraSettings& settings() { return settings_; }

    /// Follows `target` from the next late update; nullptr clears (the camera stays put).
    void setFollow(GameObject* target);
    void setFollow(Transform* target) { setFollow(target ? &target->gameObject() : nullptr); }
    void clearFollow() { setFollow(static_cast<GameObject*>(nullptr)); }
    /// The followed object, or nullptr (also once it was destroyed).
    GameObject* follow() const { return follow_.get(); }
    /// Objects framed with the target: the view rises (smoothly, at most maxGroupRaise) to keep
    /// them clear of the top margin too. Destroyed ones drop out by themselves.
    void setGroup(const std::vector<GameObject*>& group);

    /// The object that carries the camera to drive; it takes the rig's x and y plus the shake
    /// (its depth stays). nullptr: the scene's first camera (eng::Camera), or, when the scene
    /// has none or it sits on the rig's own object, the rig's own object shakes.
    void setOutput(GameObject* cameraObject) { output_ = cameraObject; }
    /// The object driven in the last late update (nullptr: the rig's own).
    GameObject* output() const;

    /// Jumps to the framed position at once (after a teleport of the target).
    void snapToTarget();
    /// The unshaken framed position (the rig's own object's x and y).
    Vec2 framedPosition() const { return state_.pose; }
    /// The shake applied in the last late update.
    Vec2 shake() const { return shake_; }

    void lateUpdate() override;
    void onActiveChanged(bool active) override;

private:
    // One way of following: the framed point and what the look-ahead knows of the target.
    struct Track {
        Vec2 pose{};
        Vec2 lastTargetPos{};
        Vec2 velocity{};
        bool haveTargetPos = false;
    };
    Vec2 desiredPoint(Vec2 targetPos, Track& track, float dt);
    void approach(Vec2& pose, Vec2 to, float dt, bool deadZone) const;
    /// How far the group's highest top reaches into the top margin of a view centred at `y`.
    float groupOverreach(float y) const;
    /// The lowest view centre that keeps an object at `objectY` clear of the top margin.
    float lowestCentreFor(float objectY) const;

    VirtualCameraSettings settings_;
    Ref<GameObject> follow_;
    std::vector<Ref<GameObject>> group_;
    Ref<GameObject> output_;
    GameObject* lastTarget_ = nullptr; // identity only, never dereferenced
    // `state_` follows the target's transform: it is where the camera is, for everything that
    // asks. `drawn_` follows the target where it is drawn (a body between two physics steps)
    // and moves only the picture, so that the view glides as evenly as the target on screen.
    Track state_;
    Track drawn_;
    Vec2 lastWritten_{};
    Vec2 shake_{};
    bool havePose_ = false;
    bool snapPending_ = false;
};

} // namespace eng
