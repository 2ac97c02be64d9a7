/*
 * Stores keyframes in time order and supplies the easing and blending that turn them into poses.
 * The track getters find a bone's or slot's track by name, or append one whose index stays -1
 * until SkeletonData resolves it. They return references into deques, which stay valid while more
 * tracks are appended. blendPose mixes two finished poses; crossfades and track alpha are built on
 * it.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace eng {

float applyCurve(Curve curve, float t) {
    t = clamp01(t);
    switch (curve) {
    case Curve::Linear:
        return t;
    case Curve::Stepped:
        return t >= 1.0f ? 1.0f : 0.0f;
    case Curve::EaseIn:
        return t * t;
    case Curve::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Curve::EaseInOut:
        // Smoothstep, flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156.
        return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

AttachmentTimeline& AttachmentTimeline::key(float time, std::string attachmentName) {
    Key k{time, std::move(attachmentName), -1};
    auto it = keys_.end();
    // Walks back from the end, so keys added in order need no search. The strict > puts a key
    // behind those of equal time, and keyAt then picks the one added last.
    while (it != keys_.begin() && (it - 1)->time > time)
        --it;
    keys_.insert(it, std::move(k));
    return *this;
}

int AttachmentTimeline::keyAt(float time) const {
    int found = -1;
    for (size_t i = 0; i < keys_.size() && keys_[i].time <= time; ++i)
        found = int(i);
    return found;
}

Animation::Animation(std::string name, float duration)
    : name_(std::move(name)), duration_(std::max(0.0f, duration)) {}

namespace {
template <class Tracks> auto& trackFor(Tracks& tracks, const std::string& target) {
    for (auto& t : tracks)
        if (t.target == target) return t.timeline;
    tracks.push_back({target, -1, {}});
    return tracks.back().timeline;
}
} // namespace

Timeline<float>& Animation::rotate(const std::string& bone) {
    return trackFor(rotates_, bone);
}
Timeline<Vec2>& Animation::translate(const std::string& bone) {
    return trackFor(translates_, bone);
}
Timeline<Vec2>& Animation::scale(const std::string& bone) {
    return trackFor(scales_, bone);
}
Timeline<Color>& Animation::color(const std::string& slot) {
    return trackFor(colors_, slot);
}

AttachmentTimeline& Animation::attachment(const std::string& slot) {
    for (auto& t : attachments_)
        if (t.slot == slot) return t.timeline;
    attachments_.push_back({slot, -1, {}});
    return attachments_.back().timeline;
}

Animation& Animation::event(float time, std::string name, EventPayload payload) {
    events_.push_back({std::max(0.0f, time), std::move(name), std::move(payload), nullptr});
    return *this;
}

const Animation& Animation::empty() {
    // One shared instance that outlives its callers, because track entries keep a pointer to it.
    static const Animation e("<empty>", 0);
    return e;
}

float angleDelta(float a, float b) {
    // fmod keeps the sign, so d lies within (-360, 360) and one correction brings it into (-180,
    // 180]. From 350 to 10: -340, then +360, so 20 degrees forward.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// out may be the same object as from or to: each field is read before its own counterpart is
// overwritten. Bones and slots beyond the shorter pose are dropped.
void blendPose(const SkeletonPose& from, const SkeletonPose& to, float w, SkeletonPose& out) {
    size_t nb = std::min(from.bones.size(), to.bones.size());
    out.bones.resize(nb);
    for (size_t i = 0; i < nb; ++i) {
        const BonePose& a = from.bones[i];
        const BonePose& b = to.bones[i];
        BonePose& o = out.bones[i];
        o.position = a.position + (b.position - a.position) * w;
        o.rotation = a.rotation + angleDelta(a.rotation, b.rotation) * w;
        o.scale = a.scale + (b.scale - a.scale) * w;
    }
    size_t ns = std::min(from.slots.size(), to.slots.size());
    out.slots.resize(ns);
    for (size_t i = 0; i < ns; ++i) {
        out.slots[i].color = from.slots[i].color.mix(to.slots[i].color, w);
        // Attachments cannot be mixed, so the target's one shows for the whole fade, whatever w
        // is.
        out.slots[i].attachment = to.slots[i].attachment;
    }
}

} // namespace eng
