// Keyframed skeletal animations, built in code: per-bone rotate / translate / scale curves,
// per-slot colour and attachment switches, and named events at times.
//
// Values are relative to the setup pose, so one animation fits skeletons whose proportions
// differ: a rotate key adds degrees to the bone's setup rotation, a translate key adds to its
// setup position, a scale key multiplies its setup scale. Colour keys replace the slot colour;
// attachment keys name an attachment of the slot ("" hides the slot).
//
//   eng::Animation run("Run", 0.6f);
//   run.rotate("thigh_front").key(0, 30).key(0.3f, -30, eng::Curve::EaseInOut).key(0.6f, 30);
//   run.translate("hip").key(0, {0, 0}).key(0.15f, {0, 0.12f}).key(0.3f, {0, 0});
//   run.event(0.3f, "footstep");
//   data.addAnimation(std::move(run));
//
// Names are resolved when the animation is added to its SkeletonData; names that resolve to
// nothing are reported there.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// How a value moves from one key to the next.
enum class Curve : uint8_t { Linear, Stepped, EaseIn, EaseOut, EaseInOut };

/// Maps the fraction t (0..1) of a segment through `curve`.
float applyCurve(Curve curve, float t);

inline float lerpValue(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 lerpValue(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Color lerpValue(const Color& a, const Color& b, float t) {
    return a.mix(b, t);
}

template <class V> struct Keyframe {
    float time = 0;
    V value{};
    /// Interpolation from this key to the next one.
    Curve curve = Curve::Linear;
};

/// Keys of one value, kept in time order.
template <class V> class Timeline {
public:
    /// Adds a key; keys may come in any order (a key at the time of an existing one goes after
    /// it, which makes a jump at that time).
    Timeline& key(float time, V value, Curve curveToNext = Curve::Linear) {
        Keyframe<V> k{time, value, curveToNext};
        auto it = keys_.end();
        while (it != keys_.begin() && (it - 1)->time > time)
            --it;
        keys_.insert(it, k);
        return *this;
    }
    const std::vector<Keyframe<V>>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    /// Value at `time`; before the first key the first value, after the last the last value.
    /// Must not be called on an empty timeline.
    V evaluate(float time) const {
        if (time <= keys_.front().time) return keys_.front().value;
        if (time >= keys_.back().time) return keys_.back().value;
        size_t lo = 0, hi = keys_.size() - 1; // keys_[lo].time < time < keys_[hi].time
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if (keys_[mid].time <= time)
                lo = mid;
            else
                hi = mid;
        }
        const Keyframe<V>& a = keys_[lo];
        const Keyframe<V>& b = keys_[hi];
        float span = b.time - a.time;
        float t = span > 0 ? (time - a.time) / span : 1.0f;
        return lerpValue(a.value, b.value, applyCurve(a.curve, t));
    }

private:
    std::vector<Keyframe<V>> keys_;
};

/// Attachment switches of one slot; always stepped.
class AttachmentTimeline {
public:
    struct Key {
        float time = 0;
        std::string name; // "" hides the slot
        int attachment = -1;
    };
    AttachmentTimeline& key(float time, std::string attachmentName);
    const std::vector<Key>& keys() const { return keys_; }
    /// Index of the key in effect at `time`, or -1 before the first key.
    int keyAt(float time) const;

private:
    friend class SkeletonData;
    std::vector<Key> keys_;
};

/// Optional values carried by one event key; unset ones come from the event's definition.
struct EventPayload {
    std::optional<int> intValue{};
    std::optional<float> floatValue{};
    std::optional<std::string> stringValue{};
};

struct EventData;

struct EventKey {
    float time = 0;
    std::string name{};
    EventPayload payload{};
    const EventData* data = nullptr; // resolved by SkeletonData::addAnimation
};

class Animation {
public:
    template <class V> struct Track {
        std::string target; // bone or slot name
        int index = -1;     // resolved bone or slot index
        Timeline<V> timeline;
    };
    struct AttachmentTrack {
        std::string slot;
        int index = -1;
        AttachmentTimeline timeline;
    };

    /// `duration` 0 takes the time of the last key or event.
    explicit Animation(std::string name, float duration = 0);

    const std::string& name() const { return name_; }
    /// Length in seconds of one play (one loop).
    float duration() const { return duration_; }

    /// The rotate curve of a bone (degrees added to its setup rotation). Asking twice for the
    /// same bone gives the same curve.
    Timeline<float>& rotate(const std::string& bone);
    /// The translate curve of a bone (added to its setup position).
    Timeline<Vec2>& translate(const std::string& bone);
    /// The scale curve of a bone (multiplies its setup scale).
    Timeline<Vec2>& scale(const std::string& bone);
    /// The colour curve of a slot (replaces the slot colour).
    Timeline<Color>& color(const std::string& slot);
    /// The attachment switches of a slot.
    AttachmentTimeline& attachment(const std::string& slot);
    /// A named event at `time`; the name must be defined in the skeleton data.
    Animation& event(float time, std::string name, EventPayload payload = {});

    const std::deque<Track<float>>& rotateTracks() const { return rotates_; }
    const std::deque<Track<Vec2>>& translateTracks() const { return translates_; }
    const std::deque<Track<Vec2>>& scaleTracks() const { return scales_; }
    const std::deque<Track<Color>>& colorTracks() const { return colors_; }
    const std::deque<AttachmentTrack>& attachmentTracks() const { return attachments_; }
    /// Events in time order (after the animation was added to its data).
    const std::vector<EventKey>& events() const { return events_; }

    /// The animation of no keys and no length that empties a track.
    static const Animation& empty();

private:
    friend class SkeletonData;
    std::string name_;
    float duration_ = 0;
    std::deque<Track<float>> rotates_;
    std::deque<Track<Vec2>> translates_;
    std::deque<Track<Vec2>> scales_;
    std::deque<Track<Color>> colors_;
    std::deque<AttachmentTrack> attachments_;
    std::vector<EventKey> events_;
};

} // namespace eng
