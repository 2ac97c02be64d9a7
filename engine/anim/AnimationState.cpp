/*
 * Plays animations in two halves: update() moves the entries' clocks, switches to queued entries
 * and collects callbacks, then apply() builds the pose track by track and delivers what was
 * collected. entries_ owns the entries, while tracks_, next_, mixingFrom_ and the callback queue
 * hold plain pointers into it. An entry that ends is therefore only marked, and drain() frees it
 * once the queue has been delivered. Calls that set, queue or clear animations deliver at once
 * when made from outside, but leave delivery to the running pass when made from a callback.
 */
#include "engine/anim/AnimationState.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Tracks are a small dense array; a bound keeps a typo (track 1000) from allocating.
constexpr int kMaxTracks = 32;
// Crossfades nest when entries are replaced faster than they fade; deeper ones are cut.
constexpr size_t kMaxMixDepth = 4;
// One update crossing more loop ends than this is a degenerate (near zero length) looping
// animation; the extra whole loops are skipped rather than stalling the frame.
constexpr int kMaxLoopsPerUpdate = 256;

// Event::name returns a reference, so the fallback needs storage that outlives the call.
const std::string kNoName;

} // namespace

const std::string& Event::name() const {
    return data ? data->name : kNoName;
}

void TrackEntry::setTimeScale(float scale) {
    // Written as a negation so that NaN is refused along with negative speeds.
    if (!(scale >= 0)) {
        Log::error("animation '" + animation_->name() + "': playback speed " +
                   std::to_string(scale) + " refused; it must be 0 or more");
        return;
    }
    timeScale_ = scale;
}

float TrackEntry::animationTime() const {
    float d = animation_->duration();
    // Also keeps a zero length out of fmod, which would give NaN.
    if (d <= 0) return 0;
    // With a length of 2, a track time of 5 shows second 1, and exactly 2 already shows second 0
    // of the next loop.
    if (loop_) return std::fmod(trackTime_, d);
    return std::min(trackTime_, d);
}

// ---------------------------------------------------------------------------------------------
// Set-up and queries

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // The rest of the class dereferences data_ without checking, so it must never be null.
    if (!data_) data_ = std::make_shared<SkeletonData>("<none>");
}

AnimationState::~AnimationState() = default;

bool AnimationState::validTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::error("skeleton '" + data_->name() + "': track " + std::to_string(track) +
               " is outside 0.." + std::to_string(kMaxTracks - 1));
    return false;
}

void AnimationState::ensureTrack(int track) {
    // Lower tracks that do not exist yet become null slots, which is why loops over tracks_ have
    // to allow for null.
    if (int(tracks_.size()) <= track) tracks_.resize(size_t(track) + 1, nullptr);
}

TrackEntry* AnimationState::current(int track) const {
    return track >= 0 && track < int(tracks_.size()) ? tracks_[track] : nullptr;
}

bool AnimationState::isIdle() const {
    for (TrackEntry* e : tracks_) {
        if (!e) continue;
        // completed_ alone is not enough: a queued entry or a running fade still changes the pose
        // after the end was reached.
        if (e->loop_ || !e->completed_ || e->next_ || e->mixingFrom_) return false;
    }
    return true;
}

const Animation& AnimationState::lookup(std::string_view name) const {
    if (const Animation* a = data_->findAnimation(name)) return *a;
    Log::error("skeleton '" + data_->name() + "': no animation '" + std::string(name) +
               "'; the track plays nothing");
    return Animation::empty();
}

// The pair is directed: a mix from A to B says nothing about B to A. A stored 0 also counts as a
// setting and wins over the default mix.
void AnimationState::setMix(std::string_view from, std::string_view to, float seconds) {
    seconds = std::max(0.0f, seconds);
    for (auto& m : mixes_)
        if (m.from == from && m.to == to) {
            m.seconds = seconds;
            return;
        }
    mixes_.push_back({std::string(from), std::string(to), seconds});
}

float AnimationState::mix(const Animation& from, const Animation& to) const {
    for (const auto& m : mixes_)
        if (m.from == from.name() && m.to == to.name()) return m.seconds;
    return defaultMix_;
}

// ---------------------------------------------------------------------------------------------
// Setting and queueing

TrackEntry* AnimationState::newEntry(int track, const Animation& anim, bool loop,
                                     const TrackEntry* last) {
    auto owned = std::make_unique<TrackEntry>();
    TrackEntry* e = owned.get();
    e->animation_ = &anim;
    e->track_ = track;
    e->loop_ = loop;
    // With no predecessor there is nothing to fade from, so the duration is 0.
    e->mixDuration_ = last ? mix(*last->animation_, anim) : 0.0f;
    entries_.push_back(std::move(owned));
    return e;
}

// Makes e the entry of its track and decides what it fades from. The track slot must already
// exist, and any queue the old entry should not hand on must have been discarded by the caller.
void AnimationState::setCurrent(int track, TrackEntry* e) {
    TrackEntry* old = tracks_[track];
    tracks_[track] = e;
    if (old) {
        // Must come before endEntry: when update() switches, old->next_ is e itself, and endEntry
        // would discard it along with the queue.
        old->next_ = nullptr;
        if (!old->advanced_) {
            // Never shown: the new entry takes over whatever the old one was fading from.
            e->mixingFrom_ = old->mixingFrom_;
            // Detached first, or endEntry(old) would also end the fade that e has just inherited.
            old->mixingFrom_ = nullptr;
            endEntry(old);
        } else {
            // The old entry is not ended here; it keeps moving until advanceMixing sees the fade
            // finish.
            e->mixingFrom_ = old;
        }
        e->mixTime_ = 0;
        // Entries replaced faster than they fade stack up; cut the oldest ones.
        TrackEntry* link = e;
        for (size_t depth = 0; link && link->mixingFrom_; ++depth, link = link->mixingFrom_) {
            // With a limit of 4, a chain e, A, B, C, D is cut behind C: D ends, and endEntry takes
            // anything below it too.
            if (depth + 1 >= kMaxMixDepth) {
                endEntry(link->mixingFrom_);
                link->mixingFrom_ = nullptr;
                break;
            }
        }
    }
    // endEntry announces an end just for entries that have this flag, so starts and ends pair up.
    e->started_ = true;
    queue_.push_back({Kind::Start, e, {}});
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    if (!validTrack(track)) return nullptr;
    ensureTrack(track);
    const Animation& anim = lookup(name);
    TrackEntry* cur = tracks_[track];
    // Done before the switch, while the queue still hangs on cur; setCurrent merely drops the
    // link.
    if (cur) discardQueue(cur);
    TrackEntry* e = newEntry(track, anim, loop, cur);
    setCurrent(track, e);
    flush();
    return e;
}

TrackEntry* AnimationState::enqueue(int track, const Animation& anim, bool loop, float delay,
                                    const float* mixOverride) {
    ensureTrack(track);
    TrackEntry* last = tracks_[track];
    // The predecessor is the last queued entry, not the playing one; both the mix lookup and the
    // start point are based on it.
    while (last && last->next_)
        last = last->next_;
    TrackEntry* e = newEntry(track, anim, loop, last);
    if (mixOverride) {
        e->mixDuration_ = std::max(0.0f, *mixOverride);
        // An override comes with an empty animation, which has nothing left to show after its
        // fade; update() then frees the track.
        e->trackEnd_ = e->mixDuration_;
    }
    if (!last) {
        setCurrent(track, e);
        // On an empty track the entry is current straight away and counts this delay down on its
        // own clock, as there is no previous entry to measure against.
        e->delay_ = std::max(0.0f, delay);
    } else {
        last->next_ = e;
        if (delay <= 0) {
            float d = last->animation_->duration();
            if (d > 0) {
                // A looping entry of length 2 at track time 5 ends its loop at 2 * (1 + 2) = 6;
                // with a mix of 0.5 the new entry starts at 5.5, so the fade finishes on the loop
                // end.
                delay += last->loop_ ? d * (1 + std::floor(last->trackTime_ / d))
                                     : std::max(d, last->trackTime_);
                delay -= e->mixDuration_;
            } else {
                // A predecessor without length has no end to wait for, so the start point is its
                // present time.
                delay += last->trackTime_;
            }
        }
        // Stored as a point on the predecessor's track time, which is what update() compares it
        // with.
        e->delay_ = std::max(0.0f, delay);
    }
    flush();
    return e;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!validTrack(track)) return nullptr;
    return enqueue(track, lookup(name), loop, delay, nullptr);
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration) {
    if (!validTrack(track)) return nullptr;
    ensureTrack(track);
    TrackEntry* cur = tracks_[track];
    if (cur) discardQueue(cur);
    // The empty animation leaves the lower tracks' pose as it is, so an ordinary crossfade to it
    // fades this track out.
    TrackEntry* e = newEntry(track, Animation::empty(), false, cur);
    e->mixDuration_ = std::max(0.0f, mixDuration);
    e->trackEnd_ = e->mixDuration_;
    setCurrent(track, e);
    flush();
    return e;
}

TrackEntry* AnimationState::addEmptyAnimation(int track, float mixDuration, float delay) {
    if (!validTrack(track)) return nullptr;
    return enqueue(track, Animation::empty(), false, delay, &mixDuration);
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= int(tracks_.size()) || !tracks_[track]) return;
    TrackEntry* e = tracks_[track];
    tracks_[track] = nullptr;
    endEntry(e);
    flush();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* e = tracks_[i];
        tracks_[i] = nullptr;
        // endEntry accepts null, so empty tracks need no check.
        endEntry(e);
    }
    flush();
}

// ---------------------------------------------------------------------------------------------
// Ending entries

void AnimationState::discardQueue(TrackEntry* e) {
    TrackEntry* n = e->next_;
    e->next_ = nullptr;
    while (n) {
        TrackEntry* after = n->next_;
        n->next_ = nullptr;
        // endEntry returns early on this flag, so a discarded entry cannot be ended a second time.
        n->ended_ = true; // never started: no end callback
        dispose(n);
        n = after;
    }
}

// Ends e with its queue and everything it was fading from. Inner entries come first, so their end
// callbacks are queued before e's own. A second call on the same entry does nothing.
void AnimationState::endEntry(TrackEntry* e) {
    if (!e || e->ended_) return;
    e->ended_ = true;
    discardQueue(e);
    if (TrackEntry* from = e->mixingFrom_) {
        e->mixingFrom_ = nullptr;
        endEntry(from);
    }
    if (e->started_) queue_.push_back({Kind::End, e, {}});
    dispose(e);
}

// Marks the entry but frees nothing: queue_ may still hold pointers to it, so drain() erases it
// after delivery.
void AnimationState::dispose(TrackEntry* e) {
    if (e->disposed_) return;
    e->disposed_ = true;
    disposeQueue_.push_back(e);
}

// ---------------------------------------------------------------------------------------------
// Advancing time

void AnimationState::update(float dt) {
    // Turns negative and NaN steps into 0. A zero step still matters, as it gives new entries
    // their first update.
    if (!(dt > 0)) dt = 0;
    dt *= timeScale_;
    // While this is set, flush() holds back delivery, so no callback can change tracks_ in the
    // middle of the loop.
    updating_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* e = tracks_[i];
        if (!e) continue;
        // Counted in the entry's own time, speed included, like trackTime_ and the delays it is
        // compared with.
        float remaining = dt * e->timeScale_;
        if (!e->advanced_ && e->delay_ > 0) {
            // Waiting on a track that was empty when it was queued.
            e->delay_ -= remaining;
            if (e->delay_ > 0) continue;
            // The overshoot belongs to the animation: a step of 0.25 against a delay of 0.1 leaves
            // -0.15, so 0.15 seconds are played.
            remaining = -e->delay_;
            e->delay_ = 0;
        }
        // Switch to queued entries whose start point falls within this step.
        while (TrackEntry* n = e->next_) {
            if (e->trackTime_ + remaining < n->delay_) break;
            // Zero when the start point has already passed, for instance when the entry was queued
            // late.
            float step = std::max(0.0f, n->delay_ - e->trackTime_);
            // Plays the old entry up to the switch, so its events come before the new one's start.
            // Even a zero step marks it as advanced, which makes setCurrent keep it as the source
            // of the fade.
            advance(*e, step);
            // Converts the rest back to the state's time, since the two entries may differ in
            // speed. With 1.0 remaining, a step of 0.4 and speed 2, 0.3 seconds are left; a new
            // entry at speed 0.5 plays 0.15 of them.
            float leftoverSeconds = e->timeScale_ > 0 ? (remaining - step) / e->timeScale_ : 0.0f;
            // The delay is used up; a current entry that still has one counts as waiting.
            n->delay_ = 0;
            setCurrent(int(i), n);
            e = n;
            remaining = leftoverSeconds * e->timeScale_;
        }
        advance(*e, remaining);
        // Fades run on the state's time, not the entry's, so playback speed does not change how
        // long a crossfade takes.
        advanceMixing(*e, dt);
        // trackEnd_ is infinite except for empty animations. A running fade or a queued entry
        // keeps even those on the track.
        if (e->trackTime_ >= e->trackEnd_ && !e->mixingFrom_ && !e->next_) {
            tracks_[i] = nullptr;
            endEntry(e);
        }
    }
    updating_ = false;
}

void AnimationState::advanceMixing(TrackEntry& to, float dt) {
    if (!to.mixingFrom_) return;
    // Entries fading out keep moving (their pose stays alive) but fire nothing.
    for (TrackEntry* f = to.mixingFrom_; f; f = f->mixingFrom_) {
        // Moves the clock directly instead of through advance(), which is what keeps fading
        // entries from queueing events.
        f->trackTime_ += dt * f->timeScale_;
        f->advanced_ = true;
    }
    for (TrackEntry* t = &to; t && t->mixingFrom_; t = t->mixingFrom_)
        t->mixTime_ += dt;
    // A finished crossfade ends everything it was fading from, inner fades included.
    for (TrackEntry* t = &to; t && t->mixingFrom_; t = t->mixingFrom_) {
        // Checked from the newest fade inwards. The first finished one hides all the older ones,
        // and endEntry ends them recursively, so the search can stop.
        if (t->mixTime_ >= t->mixDuration_) {
            TrackEntry* f = t->mixingFrom_;
            t->mixingFrom_ = nullptr;
            endEntry(f);
            break;
        }
    }
}

void AnimationState::advance(TrackEntry& e, float delta) {
    bool first = !e.advanced_;
    e.advanced_ = true;
    // A first update goes on even with no time passed, so that keys at the start time fire. Later
    // zero steps would cover an empty interval.
    if (!(delta > 0)) {
        if (!first) return;
        delta = 0;
    }
    float from = e.trackTime_;
    float to = from + delta;
    e.trackTime_ = to;
    queueCrossings(e, from, to, first);
}

// key.data must have been resolved, which SkeletonData::addAnimation does. Values set on the key
// win over the definition's.
void AnimationState::queueEvent(TrackEntry& e, const EventKey& key) {
    Event ev;
    ev.data = key.data;
    ev.time = key.time;
    ev.intValue = key.payload.intValue.value_or(key.data->intValue);
    ev.floatValue = key.payload.floatValue.value_or(key.data->floatValue);
    ev.stringValue = key.payload.stringValue.value_or(key.data->stringValue);
    queue_.push_back({Kind::Event, &e, std::move(ev)});
}

// Queues the events and completions between two track times. Event keys are visited in stored
// order, so they have to be sorted for callbacks to come in time order.
void AnimationState::queueCrossings(TrackEntry& e, float from, float to, bool first) {
    const Animation& a = *e.animation_;
    const auto& events = a.events();
    float d = a.duration();
    // The interval is (from, to]; an entry's first update also takes keys at its start time.
    auto crossed = [&](float t) { return (first ? t >= from : t > from) && t <= to; };
    // Without length all keys fall on the first update, together with the completion. A looping
    // entry then completes once per update that moves time.
    if (d <= 0) {
        if (first)
            for (const EventKey& k : events)
                queueEvent(e, k);
        if (first || e.loop_) {
            e.completed_ = true;
            queue_.push_back({Kind::Complete, &e, {}});
        }
        return;
    }
    if (!e.loop_) {
        for (const EventKey& k : events)
            if (crossed(k.time)) queueEvent(e, k);
        if (crossed(d)) {
            e.completed_ = true;
            queue_.push_back({Kind::Complete, &e, {}});
        }
        return;
    }
    // Start of the loop that contains from, on the unwrapped track time. With length 1, going from
    // 0.9 to 2.1 visits bases 0, 1 and 2: a key at 0.5 fires once, at 1.5, and completion twice,
    // at 1 and 2.
    float base = std::floor(from / d) * d;
    for (int loops = 0;; ++loops) {
        // Just the callbacks are cut off; advance() has already moved the track time the whole
        // way.
        if (loops == kMaxLoopsPerUpdate) {
            if (!e.loopWarned_)
                Log::warning("animation '" + a.name() + "': one update spans more than " +
                             std::to_string(kMaxLoopsPerUpdate) + " loops; the rest are skipped");
            e.loopWarned_ = true;
            break;
        }
        for (const EventKey& k : events)
            if (crossed(base + k.time)) queueEvent(e, k);
        if (crossed(base + d)) {
            e.completed_ = true;
            queue_.push_back({Kind::Complete, &e, {}});
        }
        base += d;
        // Not >=: when an update lands exactly on a loop end, the next loop's keys at time 0 lie
        // in this interval, and the following update would leave them out.
        if (base > to) break;
    }
}

// ---------------------------------------------------------------------------------------------
// Posing

void AnimationState::evaluate(const TrackEntry& e, const SkeletonPose& lower, SkeletonPose& out,
                              size_t depth) {
    float t = e.animationTime();
    const TrackEntry* from = e.mixingFrom_;
    // Without a mix duration the weight is 1 at once, so the old entry is not shown even if no
    // update has ended it yet.
    float w = e.mixDuration_ > 0 ? clamp01(e.mixTime_ / e.mixDuration_) : 1.0f;
    if (from && w < 1.0f) {
        // Callers up the recursion hold references to earlier elements; appending to a deque
        // leaves those valid.
        while (scratch_.size() <= depth)
            scratch_.emplace_back();
        SkeletonPose& fromPose = scratch_[depth];
        evaluate(*from, lower, fromPose, depth + 1);
        out = lower;
        data_->applyAnimation(*e.animation_, t, out, true);
        blendPose(fromPose, out, w, out);
        return;
    }
    out = lower;
    data_->applyAnimation(*e.animation_, t, out, true);
}

void AnimationState::applyPose(Skeleton& skeleton) {
    // Compares identity, not names: track indices are resolved against one particular SkeletonData
    // and mean nothing in another.
    if (&skeleton.data() != data_.get()) {
        Log::error("skeleton '" + skeleton.data().name() + "' posed by the animation state of '" +
                   data_->name() + "'");
        return;
    }
    // Starting from the setup pose each time keeps relative keys from adding up over frames.
    skeleton.setToSetupPose();
    SkeletonPose& cur = skeleton.pose();
    if (scratch_.empty()) scratch_.emplace_back();
    for (TrackEntry* e : tracks_) {
        // An entry still waiting out its delay shows nothing, but one without delay is shown even
        // before its first update.
        if (!e || (!e->advanced_ && e->delay_ > 0)) continue;
        SkeletonPose& result = scratch_[0];
        evaluate(*e, cur, result, 1);
        // Full alpha needs no blend, and swapping saves a copy. The old pose left in result is
        // overwritten when the next track is evaluated.
        if (e->alpha_ >= 1.0f)
            std::swap(cur, result);
        else
            blendPose(cur, result, e->alpha_, cur);
    }
    skeleton.updateWorldTransform();
}

void AnimationState::apply(Skeleton& skeleton) {
    // Posing comes first, so callbacks see this frame's pose and may then change the tracks
    // freely.
    applyPose(skeleton);
    drain();
}

// ---------------------------------------------------------------------------------------------
// Callbacks

AnimationState::ListenerId AnimationState::addListener(Kind kind, TrackEntry::Callback fn,
                                                       TrackEntry::EventCallback efn,
                                                       const Component* owner) {
    Listener l;
    l.id = nextListener_++;
    l.kind = kind;
    // An expired weak pointer looks the same as one never set, so this flag tells a destroyed
    // owner from no owner.
    l.hasOwner = owner != nullptr;
    if (owner) l.owner = owner->lifeToken();
    l.fn = std::move(fn);
    l.eventFn = std::move(efn);
    listeners_.push_back(std::move(l));
    return listeners_.back().id;
}

AnimationState::ListenerId AnimationState::addEventListener(TrackEntry::EventCallback fn,
                                                            const Component* owner) {
    return addListener(Kind::Event, {}, std::move(fn), owner);
}
AnimationState::ListenerId AnimationState::addCompleteListener(TrackEntry::Callback fn,
                                                               const Component* owner) {
    return addListener(Kind::Complete, std::move(fn), {}, owner);
}
AnimationState::ListenerId AnimationState::addStartListener(TrackEntry::Callback fn,
                                                            const Component* owner) {
    return addListener(Kind::Start, std::move(fn), {}, owner);
}
AnimationState::ListenerId AnimationState::addEndListener(TrackEntry::Callback fn,
                                                          const Component* owner) {
    return addListener(Kind::End, std::move(fn), {}, owner);
}

void AnimationState::removeListener(ListenerId id) {
    // During a drain the listener is just marked, because erasing would shift the elements that
    // deliver() is indexing. drain() erases it at the end.
    for (auto& l : listeners_)
        if (l.id == id) l.removed = true;
    if (!draining_) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

void AnimationState::flush() {
    // Inside a drain nothing needs doing: the running loop reaches newly queued callbacks itself.
    if (!updating_ && !draining_) drain();
}

void AnimationState::deliver(const Queued& q) {
    TrackEntry& e = *q.entry;
    // Copies: a callback may replace the very callback that is running.
    switch (q.kind) {
    case Kind::Start:
        if (auto fn = e.onStart_) fn(e);
        break;
    case Kind::Event:
        if (auto fn = e.onEvent_) fn(e, q.event);
        break;
    case Kind::Complete:
        if (auto fn = e.onComplete_) fn(e);
        break;
    case Kind::End:
        if (auto fn = e.onEnd_) fn(e);
        break;
    }
    // Indexed, with the size read again each round, because a callback may add listeners and
    // reallocate the vector. One added for the same kind is called for this delivery too.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].kind != q.kind || listeners_[i].removed) continue;
        if (listeners_[i].hasOwner) {
            auto t = listeners_[i].owner.lock();
            if (!t || !t->alive) continue;
        }
        if (q.kind == Kind::Event) {
            auto fn = listeners_[i].eventFn;
            fn(e, q.event);
        } else {
            auto fn = listeners_[i].fn;
            fn(e);
        }
    }
}

void AnimationState::drain() {
    // A callback that calls apply() or deliverCollected() ends up here again; the outer loop goes
    // on delivering.
    if (draining_) return;
    draining_ = true;
    // Index loop: callbacks may queue more, which are delivered in the same pass.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Moved out first, because a callback that queues more may reallocate queue_ and leave a
        // reference dangling.
        Queued q = std::move(queue_[i]);
        deliver(q);
    }
    queue_.clear();
    draining_ = false;
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    if (!disposeQueue_.empty()) {
        disposeQueue_.clear();
        // Comes after queue_.clear(), when no queued callback points at these entries any more.
        // Entries that callbacks ended during this pass are freed here as well.
        std::erase_if(entries_, [](const std::unique_ptr<TrackEntry>& p) { return p->disposed_; });
    }
}

} // namespace eng
