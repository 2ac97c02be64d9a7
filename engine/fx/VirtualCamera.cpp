/*
 * Turns the followed object's position into a framed point at each late update, eases the camera
 * pose towards it and writes the result to the rig and the camera object. Two tracks run through
 * the same steps, one on the target's transform and one on its drawn position; the gap between
 * their poses becomes the draw shift. setFollow, snapToTarget and onActiveChanged move nothing
 * themselves: they set flags that the next lateUpdate acts on.
 */
#include "engine/fx/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraImpulse.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// ln(100): after `damping` seconds 1% of a gap is left.
constexpr float kDampingLog = 4.60517f;
// Reading back a position through a parent chain is not bit-exact; smaller moves than this are
// our own write coming back, larger ones someone placing the rig.
constexpr float kMovedTolerance = 1e-4f;

// Returns the step to add this frame. With gap 3, dead zone 1, damping 0.25 and dt 0.25, the
// excess of 2 shrinks to 1% and the step is 1.98. Thanks to the exponential, two half-length
// frames close the same share as one full frame.
float follow1D(float gap, float deadZone, float damping, float dt) {
    if (std::fabs(gap) <= deadZone) return 0;
    gap -= gap > 0 ? deadZone : -deadZone;
    if (damping <= 0) return gap;
    return gap * (1.0f - std::exp(-kDampingLog * dt / damping));
}

} // namespace

void VirtualCamera::setFollow(GameObject* target) {
    // Otherwise the jump from the old target to the new one would be measured as velocity and
    // throw the look-ahead.
    if (target != follow_.get()) state_.haveTargetPos = drawn_.haveTargetPos = false;
    follow_ = target;
}

void VirtualCamera::setGroup(const std::vector<GameObject*>& group) {
    group_.clear();
    for (GameObject* o : group)
        if (o) group_.emplace_back(o);
}

// Object at 10, objectTop 1, topMargin 2, viewHalfHeight 5 gives centre 8: the view ends at 13 and
// the margin starts at 11, right at the object's top.
float VirtualCamera::lowestCentreFor(float objectY) const {
    return objectY + settings_.objectTop + settings_.topMargin - settings_.viewHalfHeight;
}

float VirtualCamera::groupOverreach(float y) const {
    float over = 0;
    for (const Ref<GameObject>& m : group_)
        if (GameObject* o = m.get(); o && !o->isDestroyed() && o->activeInHierarchy())
            over = std::max(over, lowestCentreFor(o->transform().position().y) - y);
    // The search starts at 0, so an empty group, or one already clear, gives no lift.
    return std::min(over, settings_.maxGroupRaise);
}

void VirtualCamera::snapToTarget() {
    snapPending_ = true;
}

GameObject* VirtualCamera::output() const {
    GameObject* out = output_.get();
    if (!out && gameObject().scene())
        if (Camera* cam = Camera::of(*gameObject().scene())) out = &cam->gameObject();
    return out == &gameObject() ? nullptr : out;
}

void VirtualCamera::onActiveChanged(bool active) {
    if (active) {
        havePose_ = false;
        state_.haveTargetPos = drawn_.haveTargetPos = false;
    }
}

Vec2 VirtualCamera::desiredPoint(Vec2 tp, Track& track, float dt) {
    if (track.haveTargetPos && dt > 0) {
        Vec2 v = (tp - track.lastTargetPos) / dt;
        float s = settings_.lookAheadSmoothing;
        // A smoothing of 0 takes the new velocity whole; otherwise a dt equal to s closes about
        // 63% of the difference.
        float k = s > 0 ? 1.0f - std::exp(-dt / s) : 1.0f;
        track.velocity += (v - track.velocity) * k;
    }
    track.lastTargetPos = tp;
    track.haveTargetPos = true;
    Vec2 ahead = track.velocity * settings_.lookAheadTime;
    if (settings_.lookAheadIgnoreY) ahead.y = 0;
    float len = ahead.length();
    if (len > settings_.maxLookAhead && len > 0) ahead = ahead * (settings_.maxLookAhead / len);
    return tp + settings_.offset + ahead;
}

void VirtualCamera::approach(Vec2& pose, Vec2 to, float dt, bool deadZone) const {
    Vec2 gap = to - pose;
    pose.x += follow1D(gap.x, deadZone ? settings_.deadZone.x : 0, settings_.damping.x, dt);
    pose.y += follow1D(gap.y, deadZone ? settings_.deadZone.y : 0, settings_.damping.y, dt);
}

void VirtualCamera::lateUpdate() {
    float dt = Time::deltaTime();
    Vec3 own = transform().position();
    if (!havePose_) {
        state_.pose = own.xy();
        havePose_ = true;
        snapPending_ = true;
    } else if ((own.xy() - lastWritten_).length() > kMovedTolerance) {
        state_.pose = own.xy(); // placed by someone else: frame from there
        drawn_.pose = state_.pose;
    }

    if (GameObject* target = follow_.get()) {
        Vec2 at = target->transform().position().xy();
        Vec2 desired = desiredPoint(at, state_, dt);
        Vec2 drawnDesired = desiredPoint(at + target->drawShiftInHierarchy(), drawn_, dt);
        const bool framing = settings_.viewHalfHeight > 0;
        if (framing) {
            // The group lifts the framed point, within its limit: followed like any framing.
            float lift = groupOverreach(desired.y);
            // One lift, measured on the state track, goes to both, so the group cannot pull the
            // two poses apart.
            desired.y += lift;
            drawnDesired.y += lift;
        }
        if (snapPending_) {
            state_.pose = desired;
            drawn_.pose = drawnDesired;
            snapPending_ = false;
        } else if (dt > 0) {
            approach(state_.pose, desired, dt, true);
            approach(drawn_.pose, drawnDesired, dt, true);
        }
        if (framing) {
            // The target never goes into the margin: the view follows it up at once.
            state_.pose.y = std::max(state_.pose.y, lowestCentreFor(at.y));
            drawn_.pose.y =
                std::max(drawn_.pose.y, lowestCentreFor(at.y + target->drawShiftInHierarchy().y));
        }
    } else if (snapPending_) {
        // The flag stays set here, so the first target followed later is snapped to.
        drawn_.pose = state_.pose;
    } else if (dt > 0) {
        // No dead zone: a gap left inside it would remain as a lasting draw shift.
        approach(drawn_.pose, state_.pose, dt, false); // settle onto the rig without a jump
    }
    const Vec2 pose = state_.pose;

    Vec2 shake{};
    if (settings_.impulseGain != 0) {
        shake = CameraImpulse::displacementAt({pose, own.z}) * settings_.impulseGain;
        float len = shake.length();
        if (len > settings_.maxShake && len > 0) shake = shake * (settings_.maxShake / len);
    }
    shake_ = shake;

    GameObject* out = output();
    // A separate output keeps the rig unshaken. Without one the rig carries the shake, which does
    // not build up because the next update eases from state_.pose.
    Vec2 rig = out ? pose : pose + shake;
    if (rig != own.xy()) transform().setPosition({rig, own.z});
    // Read back instead of copied from rig, so that rounding through parents, or the rig's own
    // shake, is not taken for an outside move.
    lastWritten_ = transform().position().xy();
    if (out) {
        Vec3 cam = out->transform().position();
        Vec2 placed = pose + shake;
        if (placed != cam.xy()) out->transform().setPosition({placed, cam.z});
    }
    (out ? *out : gameObject()).setDrawShift(drawn_.pose - pose);
}

} // namespace eng
