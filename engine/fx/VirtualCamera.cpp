#include "engine/fx/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraImpulse.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace eng {
namespace {

// ln(100): after `damping` seconds 1% of a gap is left.
constexpr float kDampingLog = 4.60517f;
// Reading back a position through a parent chain is not bit-exact; smaller moves than this are
// our own write coming back, larger ones someone placing the rig.
constexpr float kMovedTolerance = 1e-4f;

float follow1D(float gap, float deadZone, float damping, float dt) {
    if (std::fabs(gap) <= deadZone) return 0;
    gap -= gap > 0 ? deadZone : -deadZone;
    if (damping <= 0) return gap;
    return gap * (1.0f - std::exp(-kDampingLog * dt / damping));
}

} // namespace

void VirtualCamera::setFollow(GameObject* target) {
    if (target != follow_.get()) haveTargetPos_ = false;
    follow_ = target;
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
        haveTargetPos_ = false;
    }
}

Vec2 VirtualCamera::desiredPoint(GameObject& target, float dt) {
    Vec2 tp = target.transform().position().xy();
    if (haveTargetPos_ && dt > 0) {
        Vec2 v = (tp - lastTargetPos_) / dt;
        float s = settings_.lookAheadSmoothing;
        float k = s > 0 ? 1.0f - std::exp(-dt / s) : 1.0f;
        velocity_ += (v - velocity_) * k;
    }
    lastTargetPos_ = tp;
    haveTargetPos_ = true;
    Vec2 ahead = velocity_ * settings_.lookAheadTime;
    if (settings_.lookAheadIgnoreY) ahead.y = 0;
    float len = ahead.length();
    if (len > settings_.maxLookAhead && len > 0) ahead = ahead * (settings_.maxLookAhead / len);
    return tp + settings_.offset + ahead;
}

void VirtualCamera::lateUpdate() {
    float dt = Time::deltaTime();
    Vec3 own = transform().position();
    if (!havePose_) {
        pose_ = own.xy();
        havePose_ = true;
        snapPending_ = true;
    } else if ((own.xy() - lastWritten_).length() > kMovedTolerance) {
        pose_ = own.xy(); // placed by someone else: frame from there
    }

    if (GameObject* target = follow_.get()) {
        Vec2 desired = desiredPoint(*target, dt);
        if (snapPending_) {
            pose_ = desired;
            snapPending_ = false;
        } else if (dt > 0) {
            Vec2 gap = desired - pose_;
            pose_.x += follow1D(gap.x, settings_.deadZone.x, settings_.damping.x, dt);
            pose_.y += follow1D(gap.y, settings_.deadZone.y, settings_.damping.y, dt);
        }
    }

    Vec2 shake{};
    if (settings_.impulseGain != 0) {
        shake = CameraImpulse::displacementAt({pose_, own.z}) * settings_.impulseGain;
        float len = shake.length();
        if (len > settings_.maxShake && len > 0) shake = shake * (settings_.maxShake / len);
    }
    shake_ = shake;

    GameObject* out = output();
    Vec2 rig = out ? pose_ : pose_ + shake;
    if (rig != own.xy()) transform().setPosition({rig, own.z});
    lastWritten_ = transform().position().xy();
    if (out) {
        Vec3 cam = out->transform().position();
        Vec2 placed = pose_ + shake;
        if (placed != cam.xy()) out->transform().setPosition({placed, cam.z});
    }
}

} // namespace eng
