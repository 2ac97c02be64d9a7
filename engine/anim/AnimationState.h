// Plays animations of one skeleton on numbered tracks.
//
// Tracks. Each track plays one entry at a time and may hold a queue of entries after it. Tracks
// apply in index order; a higher track overrides the lower ones on the bones and slots its
// animation keys and leaves the others alone (track 0 runs, track 1 attacks over it).
//
// Time. update(dt) advances every track by dt x the state's time scale x the entry's time scale
// (its playback speed). Callers pass scaled game time, so a paused game stands still.
//
// Crossfades. An entry with a mix duration fades in over the entry it replaced: the previous one
// keeps playing (without events) while its weight drops to 0 over that many seconds. With mix 0
// the switch is instant.
//
// Callbacks, all on the main thread, after the frame's pose was applied:
//  - start: an entry became the current entry of its track;
//  - event: a named event key was crossed. Each key fires exactly once per play of the
//    animation: once per loop for looping entries, also when one update spans several loops;
//    keys at the very start fire on the entry's first update;
//  - complete: a non-looping entry reached its end (once), or a looping entry finished a loop
//    (once per loop), after the events at that end time;
//  - end: an entry that had started leaves the state for good (replaced without mix, its mix-out
//    finished, or the track was cleared). Its TrackEntry is freed after the callbacks of the
//    update (or of the set / clear call) that ended it; keep a Ref<TrackEntry> to hold on safely.
// Callbacks may set, queue and clear animations on any track (also their own); what they queue
// takes effect at the next update. Entry callbacks fire before the state-wide listeners.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class Skeleton;
class SkeletonData;
struct EventData;

/// One firing of a named event.
struct Event {
    const EventData* data = nullptr; // compare with SkeletonData::findEvent to identify it
    float time = 0;                  // seconds into the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const;
};

class TrackEntry {
public:
    using Callback = std::function<void(TrackEntry&)>;
    using EventCallback = std::function<void(TrackEntry&, const Event&)>;

    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name(); }
    int trackIndex() const { return track_; }

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    /// Playback speed: 1 normal, 2 twice as fast, 0 holds the pose. Negative speeds are refused.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    /// Crossfade from the entry this one replaces, in seconds; set it before the next update.
    float mixDuration() const { return mixDuration_; }
    void setMixDuration(float seconds) { mixDuration_ = std::max(0.0f, seconds); }
    /// How much of this track's result replaces the tracks below (0..1).
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = clamp01(a); }
    /// Seconds (of the previous entry's track time) before a queued entry starts; an entry
    /// waiting on an empty track counts it down itself.
    float delay() const { return delay_; }

    /// Seconds this entry has played, speed included (not wrapped at loops).
    float trackTime() const { return trackTime_; }
    void setTrackTime(float t) { trackTime_ = std::max(0.0f, t); }
    /// Seconds into the animation: wrapped for looping entries, held at the end otherwise.
    float animationTime() const;
    /// A non-looping entry that reached its end at least once (looping entries: a loop ended).
    bool isComplete() const { return completed_; }
    /// The crossfade's progress in seconds (see mixDuration).
    float mixTime() const { return mixTime_; }

    TrackEntry* next() const { return next_; }
    TrackEntry* mixingFrom() const { return mixingFrom_; }

    void setOnStart(Callback fn) { onStart_ = std::move(fn); }
    void setOnEnd(Callback fn) { onEnd_ = std::move(fn); }
    void setOnComplete(Callback fn) { onComplete_ = std::move(fn); }
    void setOnEvent(EventCallback fn) { onEvent_ = std::move(fn); }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    friend class AnimationState;
    const Animation* animation_ = &Animation::empty();
    int track_ = 0;
    bool loop_ = false;
    float timeScale_ = 1;
    float mixDuration_ = 0;
    float mixTime_ = 0;
    float alpha_ = 1;
    float delay_ = 0;
    float trackTime_ = 0;
    float trackEnd_ = std::numeric_limits<float>::infinity();
    bool advanced_ = false; // has had its first update
    bool started_ = false;  // start was announced
    bool completed_ = false;
    bool ended_ = false;
    bool disposed_ = false;
    bool loopWarned_ = false;
    TrackEntry* next_ = nullptr;
    TrackEntry* mixingFrom_ = nullptr;
    Callback onStart_, onEnd_, onComplete_;
    EventCallback onEvent_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

class AnimationState {
public:
    using ListenerId = uint64_t;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Plays `name` on `track` now, replacing its entry (crossfading over the entry's mix
    /// duration) and dropping its queue. An unknown name is logged and plays as an empty
    /// animation, so the returned entry is never null.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    /// Queues `name` after the last entry of `track`. delay > 0: start after that many seconds
    /// of the previous entry; delay <= 0: start when the previous entry completes (a looping one:
    /// at its next loop end) minus the mix duration, plus `delay`. On an empty track the entry
    /// starts now (after `delay` seconds if positive).
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    /// Fades the track out to what lies below it over `mixDuration` seconds, then empties it.
    /// With 0 the track stops affecting the skeleton at once.
    TrackEntry* setEmptyAnimation(int track, float mixDuration);
    /// Queues an empty animation like addAnimation does.
    TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    /// Empties a track at once (no fade); its entries end.
    void clearTrack(int track);
    void clearTracks();

    /// The entry playing on `track`, or nullptr.
    TrackEntry* current(int track) const;
    size_t trackCount() const { return tracks_.size(); }
    /// No entry on any track, or every entry is a finished non-looping one with nothing queued
    /// and no crossfade running: nothing will change any more without new calls.
    bool isIdle() const;

    /// Speed of the whole state on top of each entry's own.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    /// Mix duration given to new entries unless a pair has its own.
    void setDefaultMix(float seconds) { defaultMix_ = std::max(0.0f, seconds); }
    float defaultMix() const { return defaultMix_; }
    void setMix(std::string_view from, std::string_view to, float seconds);
    float mix(const Animation& from, const Animation& to) const;

    /// Called for every named event of every track. With `owner`, the listener is skipped once
    /// that component is destroyed. Returns an id for removeListener.
    ListenerId addEventListener(TrackEntry::EventCallback fn, const Component* owner = nullptr);
    ListenerId addCompleteListener(TrackEntry::Callback fn, const Component* owner = nullptr);
    ListenerId addStartListener(TrackEntry::Callback fn, const Component* owner = nullptr);
    ListenerId addEndListener(TrackEntry::Callback fn, const Component* owner = nullptr);
    void removeListener(ListenerId id);

    /// Advances every track by `dt` seconds and collects the events and completions crossed;
    /// they are delivered by apply().
    void update(float dt);
    /// Poses `skeleton` (setup pose, then the tracks in order; updates its bone transforms),
    /// then delivers the callbacks collected since the last apply.
    void apply(Skeleton& skeleton);
    /// Poses `skeleton` without delivering anything (drawing before the first update).
    void applyPose(Skeleton& skeleton);
    /// Whether update() collected callbacks that apply() or deliver() has not delivered yet.
    bool hasUndelivered() const { return !queue_.empty(); }
    /// Delivers the callbacks collected since the last delivery (and frees finished entries),
    /// without posing anything.
    void deliverCollected() { drain(); }

    const SkeletonData& data() const { return *data_; }

private:
    enum class Kind : uint8_t { Start, Event, Complete, End };
    struct Queued {
        Kind kind;
        TrackEntry* entry;
        Event event;
    };
    struct Listener {
        ListenerId id;
        Kind kind;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        TrackEntry::Callback fn;
        TrackEntry::EventCallback eventFn;
        bool removed = false;
    };
    struct MixPair {
        std::string from, to;
        float seconds;
    };

    TrackEntry* newEntry(int track, const Animation& anim, bool loop, const TrackEntry* last);
    TrackEntry* enqueue(int track, const Animation& anim, bool loop, float delay,
                        const float* mixOverride);
    const Animation& lookup(std::string_view name) const;
    void ensureTrack(int track);
    bool validTrack(int track) const;
    void setCurrent(int track, TrackEntry* entry);
    void advance(TrackEntry& e, float delta);
    void advanceMixing(TrackEntry& to, float dt);
    void queueCrossings(TrackEntry& e, float from, float to, bool first);
    void queueEvent(TrackEntry& e, const EventKey& key);
    void endEntry(TrackEntry* e);
    void discardQueue(TrackEntry* e);
    void evaluate(const TrackEntry& e, const SkeletonPose& lower, SkeletonPose& out, size_t depth);
    void flush();
    void drain();
    void dispose(TrackEntry* e);
    void deliver(const Queued& q);
    ListenerId addListener(Kind kind, TrackEntry::Callback fn, TrackEntry::EventCallback efn,
                           const Component* owner);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_; // every live entry
    std::vector<TrackEntry*> disposeQueue_;
    std::vector<Queued> queue_;
    std::vector<Listener> listeners_;
    std::vector<MixPair> mixes_;
    std::deque<SkeletonPose> scratch_; // crossfade work poses; a deque keeps references stable
    ListenerId nextListener_ = 1;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    bool draining_ = false;
    bool updating_ = false;
};

} // namespace eng
