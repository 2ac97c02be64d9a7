// Animation state: track playback and queueing, callbacks, events across frames and loops,
// speed, crossfades and empty animations, track layering.
#include "AnimTestSkeleton.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Four listeners write into one log in the order the state calls them, so a test can check the
// order across starts, ends, completions and events. An event is logged under its bare name, the
// others with a prefix. A new fixture is built for each test, so no tracks carry over.
class AnimState : public ::testing::Test {
protected:
    void SetUp() override {
        // The log capture is reached through static calls and outlives a single test. Without
        // this, a containsFragment check could match a message left by an earlier one.
        eng::Log::clearCapture();
        eng::Log::setEchoEnabled(false);
        state.addStartListener([this](eng::TrackEntry& e) { note("start:" + e.animationName()); });
        state.addEndListener([this](eng::TrackEntry& e) { note("end:" + e.animationName()); });
        state.addCompleteListener(
            [this](eng::TrackEntry& e) { note("complete:" + e.animationName()); });
        state.addEventListener([this](eng::TrackEntry&, const eng::Event& ev) { note(ev.name()); });
    }

    /// One frame: advance, pose, deliver.
    void step(float dt) {
        // Only update moves time. Calling apply alone poses the skeleton again at the same time,
        // which some tests use after changing a weight or clearing tracks.
        state.update(dt);
        state.apply(skeleton);
    }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i)
            step(dt);
    }
    // Reads the pose left by the last apply, in degrees. The result of findBone is used as an
    // index at once, so the name must be a bone of the test skeleton.
    float rot(const char* bone) { return skeleton.pose().bones[data->findBone(bone)].rotation; }
    void note(std::string s) { log.push_back(std::move(s)); }
    int count(const std::string& s) const { return int(std::count(log.begin(), log.end(), s)); }
    /// The log without start/end lines.
    std::vector<std::string> firings() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the front of the string, so this is a prefix
        // test. Event names and "complete:" lines stay, in their order.
        for (auto& s : log)
            if (s.rfind("start:", 0) != 0 && s.rfind("end:", 0) != 0) out.push_back(s);
        return out;
    }

    // Must stay above skeleton and state: members are initialised in declaration order, and both
    // are built from this pointer.
    std::shared_ptr<eng::SkeletonData> data = animtest::makeSkeleton();
    eng::Skeleton skeleton{data};
    eng::AnimationState state{data};
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(AnimState, LoopingTrackWrapsAndNonLoopingHoldsItsLastPose) {
    state.setAnimation(0, "Run", true);
    step(0.25f);
    EXPECT_FLOAT_EQ(rot("body"), 45);
    step(1.0f); // 1.25 -> 0.25 of the next loop
    EXPECT_FLOAT_EQ(rot("body"), 45);
    EXPECT_FLOAT_EQ(state.current(0)->animationTime(), 0.25f);

    state.setAnimation(0, "Attack", false);
    // Ten steps make 1 s, twice the 0.5 s of Attack, so a completion that repeated for each length
    // played would be counted twice.
    steps(10, 0.1f);
    EXPECT_FLOAT_EQ(rot("arm"), 90) << "held at the end";
    EXPECT_EQ(count("complete:Attack"), 1) << "a non-looping entry completes once";
    EXPECT_TRUE(state.current(0)->isComplete());
}

// The same looping Run is cut into steps of different sizes. What fires may depend only on the
// time covered, not on how many updates covered it.
TEST_F(AnimState, EventsFireOnceAcrossFramesLoopsAndLargeSteps) {
    struct Case {
        const char* label;
        std::vector<float> steps;
        Strings expected;
    };
    // One loop of Run gives its keys at 0.25 and 0.75, then the completion at 1.0. In the 3.5 s
    // case the fourth loop gets only as far as 0.5, so it adds a single "step".
    const Strings twoLoops = {"step", "step", "complete:Run", "step", "step", "complete:Run"};
    const std::vector<Case> cases = {
        // 121 frames: 120 sixtieths sum to a hair under 2 s in floats.
        {"sixtieths", std::vector<float>(121, 1.0f / 60.0f), twoLoops},
        // Frame ends land exactly on the event times: each fires once, not at both frames.
        {"boundaries", std::vector<float>(8, 0.25f), twoLoops},
        {"one step over two loops", {2.0f}, twoLoops},
        {"three and a half loops at once",
         {3.5f},
         {"step", "step", "complete:Run", "step", "step", "complete:Run", "step", "step",
          "complete:Run", "step"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        // From the second case on, this replaces the Run still looping from the case before. The
        // "end:Run" that causes is dropped by firings(), so it can't upset the comparison.
        state.setAnimation(0, "Run", true);
        for (float dt : c.steps)
            step(dt);
        EXPECT_EQ(firings(), c.expected);
    }
}

TEST_F(AnimState, EventAtTheStartFiresOnTheFirstUpdateAndEndEventsPrecedeCompletion) {
    state.setAnimation(0, "Start", false);
    step(0);
    EXPECT_EQ(firings(), (Strings{"begin"})) << "a key at 0 fires even on a zero step";
    // Time still stands at 0 in these five updates, so the key at 0 must count as already passed
    // and not fire again.
    steps(5, 0.0f);
    EXPECT_EQ(count("begin"), 1);

    state.clearTracks();
    log.clear();
    state.setAnimation(1, "Attack", false);
    // Sixty frames cover 1 s, so half of them run after Attack is over and must add nothing. Its
    // "endOfAttack" key lies exactly at the 0.5 s end and still has to come before the completion.
    steps(60, 1.0f / 60.0f);
    EXPECT_EQ(firings(),
              (Strings{"FireGunShot1", "FireGunShot2", "endOfAttack", "complete:Attack"}));
}

TEST_F(AnimState, EventsCarryTheirDefinitionAndPayload) {
    const eng::EventData* stepDef = data->findEvent("step");
    ASSERT_NE(stepDef, nullptr);
    EXPECT_EQ(data->findEvent("step"), stepDef) << "stable definition";
    EXPECT_EQ(data->findEvent("nothing"), nullptr);

    std::vector<eng::Event> seen;
    state.addEventListener([&](eng::TrackEntry&, const eng::Event& e) { seen.push_back(e); });
    state.setAnimation(0, "Run", true);
    // One step over the whole loop collects both "step" keys. The first has no payload of its own
    // and shows the definition's 7, 0.5 and "left"; the second sets only the string.
    step(1.0f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].data, stepDef);
    EXPECT_EQ(seen[0].intValue, 7);
    EXPECT_FLOAT_EQ(seen[0].floatValue, 0.5f);
    EXPECT_EQ(seen[0].stringValue, "left");
    EXPECT_EQ(seen[1].stringValue, "right") << "a key's own payload overrides the definition";
    EXPECT_FLOAT_EQ(seen[1].time, 0.75f);
}

TEST_F(AnimState, PlaybackSpeedAndPauseScaleTime) {
    eng::TrackEntry* e = state.setAnimation(0, "Run", true);
    e->setTimeScale(2);
    step(0.125f);
    EXPECT_FLOAT_EQ(rot("body"), 45);
    // At speed 2 this adds 0.5 to the 0.25 already played, so the track stands at 0.75, still
    // inside the first loop.
    step(0.25f);
    EXPECT_EQ(count("complete:Run"), 0);
    step(0.125f); // 0.5 s at speed 2 = one loop
    EXPECT_EQ(count("complete:Run"), 1);

    log.clear();
    steps(100, 0); // a paused game passes zero time
    EXPECT_TRUE(log.empty());
    // trackTime keeps counting over loops, while animationTime wraps. That is why 1.25 is expected
    // below and not 0.25.
    EXPECT_FLOAT_EQ(e->trackTime(), 1.0f);

    state.setTimeScale(0.5f);
    step(0.25f); // 0.25 x 0.5 x 2
    EXPECT_FLOAT_EQ(e->trackTime(), 1.25f);

    e->setTimeScale(-1);
    EXPECT_FLOAT_EQ(e->timeScale(), 2) << "negative speeds are refused";
    EXPECT_TRUE(eng::Log::containsFragment("playback speed"));
}

// Covers when a queued entry takes over: at once on an empty track, at the end of a non-looping
// entry, at the end of the running loop, or after a positive delay.
TEST_F(AnimState, QueuedEntriesStartWhenTheCurrentOneEnds) {
    // On an empty track a queued entry starts at once.
    eng::TrackEntry* attack = state.addAnimation(0, "Attack", false, 0);
    EXPECT_EQ(state.current(0), attack);
    EXPECT_EQ(log, (Strings{"start:Attack"}));

    eng::TrackEntry* run = state.addAnimation(0, "Run", true, 0);
    EXPECT_EQ(state.current(0), attack);
    steps(4, 0.1f);
    EXPECT_EQ(state.current(0), attack);
    step(0.15f); // attack ends at 0.5; the rest of the step belongs to Run
    EXPECT_EQ(state.current(0), run);
    EXPECT_FLOAT_EQ(run->trackTime(), 0.05f);
    // The new entry's start is reported before the old one's end, so a listener that reacts to
    // "end:" already finds the next animation current.
    EXPECT_EQ(log, (Strings{"start:Attack", "FireGunShot1", "FireGunShot2", "endOfAttack",
                            "complete:Attack", "start:Run", "end:Attack"}));

    // After a looping entry the next one waits for the end of the running loop.
    eng::TrackEntry* idle = state.addAnimation(0, "Idle", false, 0);
    // Run begins here at 0.05 from the carried time. This step takes it to 0.55, inside its loop;
    // the next takes it to 1.05, past the loop's end, and Idle starts.
    step(0.5f);
    EXPECT_EQ(state.current(0), run);
    step(0.5f);
    EXPECT_EQ(state.current(0), idle);

    // A positive delay counts from the previous entry's start.
    eng::TrackEntry* later = state.addAnimation(0, "Run", false, 0.3f);
    // With a delay of 0.3, one step of 0.2 is too short even with the small carry-over from the
    // last switch, and two are enough. Idle lasts 1 s, so its end plays no part.
    step(0.2f);
    EXPECT_EQ(state.current(0), idle);
    step(0.2f);
    EXPECT_EQ(state.current(0), later);

    // setAnimation drops the queue.
    state.addAnimation(0, "Attack", false, 0);
    eng::TrackEntry* now = state.setAnimation(0, "Idle", true);
    // These 3 s are three loops of Idle, long enough for the queued Attack to have taken over had
    // it survived.
    steps(30, 0.1f);
    EXPECT_EQ(state.current(0), now);
}

// Plays the same attack three times over a looping Run. The completion callback replaces the very
// entry that is completing, and the next round relies on track 1 being empty again.
TEST_F(AnimState, AttackCycleCompletesOnceAndEmptiesItsTrackFromTheCallback) {
    state.setAnimation(0, "Run", true);
    int completions = 0;
    auto attack = [&] {
        // With track 1 empty and a delay of 0 the queued entry starts at once, so the first 0.25 s
        // step of a round is half of Attack and puts the arm at 45.
        eng::TrackEntry* e = state.addAnimation(1, "Attack", false, 0);
        e->setOnComplete([&](eng::TrackEntry&) {
            ++completions;
            state.setEmptyAnimation(1, 0);
        });
        return e;
    };
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        attack();
        step(0.25f);
        EXPECT_FLOAT_EQ(rot("arm"), 45) << "track 1 owns the arm";
        step(0.25f);
        EXPECT_EQ(completions, round);
        // The empty animation was set from inside the previous step, so the test gives it one more
        // frame before it expects the track to be gone.
        step(1.0f / 60.0f);
        EXPECT_EQ(state.current(1), nullptr) << "an empty animation with mix 0 clears the track";
        // Run moves on through all the rounds, so the expected angle is worked out from its
        // current time: the arm turns 30 degrees a second over its 1 s loop.
        EXPECT_NEAR(rot("arm"), state.current(0)->animationTime() * 30, 1e-3)
            << "the arm is back with track 0";
        steps(20, 0.05f);
        EXPECT_EQ(completions, round) << "no completion after the entry was replaced";
    }
}

TEST_F(AnimState, HigherTracksOverrideOnlyTheBonesTheyKey) {
    state.setAnimation(0, "Run", true);
    state.setAnimation(1, "Attack", false);
    step(0.25f);
    EXPECT_FLOAT_EQ(rot("body"), 45) << "from track 0";
    EXPECT_FLOAT_EQ(rot("arm"), 45) << "track 1 replaces track 0's 7.5";

    state.current(1)->setAlpha(0.5f);
    // No update here, so both tracks stay at 0.25 and only the weight changes: 7.5 from Run and 45
    // from Attack give 26.25.
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(rot("arm"), (7.5f + 45) / 2) << "half weight blends with the track below";
}

TEST_F(AnimState, EmptyAnimationFadesTheTrackOutOverItsMix) {
    state.setAnimation(0, "Idle", true);
    state.setAnimation(1, "Run", true);
    step(0.25f);
    EXPECT_FLOAT_EQ(rot("body"), 45);
    state.setEmptyAnimation(1, 0.5f);
    step(0.25f); // half-way: between Run (body 90 at t=0.5) and Idle (180)
    EXPECT_NEAR(rot("body"), 90 + (180 - 90) * 0.5f, 1e-3);
    ASSERT_NE(state.current(1), nullptr);
    // Completes the 0.5 s fade. The extra 0.01 s then goes clearly past its end, so the check
    // doesn't hang on what happens exactly at the boundary.
    step(0.25f);
    step(0.01f);
    EXPECT_EQ(state.current(1), nullptr);
    EXPECT_FLOAT_EQ(rot("body"), 180);
    EXPECT_EQ(count("end:Run"), 1);
}

TEST_F(AnimState, CrossfadeBlendsFromThePreviousEntryAndFiresOnlyTheNewOnesEvents) {
    state.setMix("Run", "Idle", 0.4f);
    state.setAnimation(0, "Run", false);
    step(0.5f); // body at 90
    eng::TrackEntry* idle = state.setAnimation(0, "Idle", true);
    EXPECT_FLOAT_EQ(idle->mixDuration(), 0.4f);
    // Drops the "step" that Run fired at 0.25 while it was still the current entry, so that only
    // firings during the fade are checked.
    log.clear();
    step(0.1f); // Run moves on to 0.6 (body 72) while fading: 72 -> 180 at weight 0.25
    EXPECT_NEAR(rot("body"), 72 + (180 - 72) * 0.25f, 1e-3);
    // Run reaches 0.9 while fading and so passes its "step" key at 0.75. That is the event which
    // must stay silent.
    step(0.3f);
    EXPECT_FLOAT_EQ(rot("body"), 180);
    step(0.01f);
    EXPECT_EQ(firings(), Strings{}) << "the fading entry's events stay silent";
    EXPECT_EQ(count("end:Run"), 1);
    EXPECT_EQ(idle->mixingFrom(), nullptr);
}

TEST_F(AnimState, SlotAttachmentsAndColoursFollowTheirKeys) {
    int slot = data->findSlot("body");
    state.setAnimation(0, "Blink", false);
    step(0.1f);
    EXPECT_EQ(skeleton.pose().slots[slot].attachment, data->findAttachment(slot, "open"));
    // The time is now 0.2, exactly the key's, so an attachment key already holds at its own time.
    // Before it, the setup attachment "open" shows.
    step(0.1f);
    EXPECT_EQ(skeleton.pose().slots[slot].attachment, data->findAttachment(slot, "closed"));
    step(0.2f);
    EXPECT_FLOAT_EQ(skeleton.pose().slots[slot].color.a, 0.5f);
    state.clearTracks();
    state.apply(skeleton);
    EXPECT_EQ(skeleton.pose().slots[slot].attachment, data->findAttachment(slot, "open"))
        << "back to the setup pose";
}

TEST_F(AnimState, UnknownNamesAreReportedAndPlayNothing) {
    eng::TrackEntry* e = state.setAnimation(0, "JumpUp3", false);
    ASSERT_NE(e, nullptr) << "callers may still set the speed";
    e->setTimeScale(2);
    EXPECT_TRUE(eng::Log::containsFragment("no animation 'JumpUp3'"));
    int completed = 0;
    e->setOnComplete([&](eng::TrackEntry&) { ++completed; });
    // 0.1 s is enough for the entry to complete, so code that waits for the completion of a
    // misnamed animation isn't left hanging.
    step(0.1f);
    EXPECT_EQ(completed, 1) << "an attack on a missing animation still ends";
    EXPECT_EQ(state.setAnimation(-1, "Run", true), nullptr);
    EXPECT_TRUE(eng::Log::containsFragment("track -1"));
}

TEST_F(AnimState, EndedEntriesAreReleasedAndRefsToThemEmpty) {
    // A Ref doesn't keep the entry alive: it tests false once the state has released it. A raw
    // pointer from setAnimation gives no such sign.
    eng::Ref<eng::TrackEntry> first = state.setAnimation(0, "Run", true);
    step(0.1f);
    EXPECT_TRUE(first);
    state.setAnimation(0, "Idle", true);
    step(0.1f); // mix 0: the old entry ends with this update
    EXPECT_FALSE(first);
    EXPECT_EQ(count("end:Run"), 1);
    eng::Ref<eng::TrackEntry> idle = state.current(0);
    state.clearTrack(0);
    EXPECT_FALSE(idle);
    EXPECT_TRUE(state.isIdle());
}

TEST_F(AnimState, CallbacksMayReplaceTheirOwnTrackMidUpdate) {
    // A completion that starts the next animation at once, and an event handler that clears
    // another track: both are safe in the middle of delivering.
    state.setAnimation(1, "Run", true);
    eng::TrackEntry* a = state.setAnimation(0, "Attack", false);
    a->setOnEvent([&](eng::TrackEntry&, const eng::Event& ev) {
        if (ev.name() == "FireGunShot2") state.clearTrack(1);
    });
    a->setOnComplete([&](eng::TrackEntry&) { state.setAnimation(0, "Idle", true); });
    // One step crosses "FireGunShot2" at 0.3 and the completion at 0.5, so both callbacks change
    // tracks within the same frame.
    step(0.6f);
    EXPECT_EQ(state.current(1), nullptr);
    ASSERT_NE(state.current(0), nullptr);
    EXPECT_EQ(state.current(0)->animationName(), "Idle");
    step(0.1f);
    // Run on track 1 also keys the body and would override track 0, so 180 shows both that Idle
    // plays and that the cleared track no longer poses.
    EXPECT_FLOAT_EQ(rot("body"), 180);
}

} // namespace
