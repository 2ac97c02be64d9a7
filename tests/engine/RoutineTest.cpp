/*
 * Checks when the steps of a coroutine run inside the frame loop and when they must stop. The
 * components record their progress in a trace or a step count; each test starts a routine,
 * advances a number of frames and compares the record. Starting runs the first step at once and
 * later steps need frames, so whether a flag is set before or after the start matters. The
 * self-stop tests run twice, with the stop made by the routine itself or by a child it awaits.
 */
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

class Runner : public eng::Behaviour {
public:
    std::vector<std::string> trace;
    bool resultArrived = false;

    eng::Routine child() {
        trace.push_back("child start");
        co_await eng::WaitFrames{2};
        trace.push_back("child end");
    }
    eng::Routine main() {
        trace.push_back("start");
        co_await eng::WaitUntil{[this] { return resultArrived; }};
        trace.push_back("result");
        co_await child();
        trace.push_back("after child");
        co_await eng::WaitSeconds{0.5f};
        trace.push_back("after delay");
    }
};

class Routines : public test::EngineFixture {};

TEST_F(Routines, WaitForResultsChildrenAndGameTime) {
    eng::Scene& s = openScene("S");
    auto* r = s.createObject("R")->addComponent<Runner>();
    r->startRoutine(r->main());
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start"})) << "the first step runs at once";
    frames(5);
    EXPECT_EQ(r->trace.size(), 1u);
    r->resultArrived = true;
    frames(1);
    // The condition passes, the routine goes on and the child runs up to its own wait, all in this
    // one frame: awaiting a child costs no frame.
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start", "result", "child start"}));
    frames(2);
    // The child's two-frame wait ends here and the parent resumes in the same frame, so the last
    // entry is already the parent's.
    EXPECT_EQ(r->trace.back(), "after child");

    eng::Time::setTimeScale(0);
    frames(60);
    EXPECT_EQ(r->trace.back(), "after child") << "delays follow game time";
    eng::Time::setTimeScale(1);
    // 0.5 s at 60 fps is 30 frames; the extra one leaves room for rounding in the summed time.
    frames(31);
    EXPECT_EQ(r->trace.back(), "after delay");
}

TEST_F(Routines, StopWhenTheObjectGoesInactiveOrAway) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("R");
    auto* r = o->addComponent<Runner>();
    r->startRoutine(r->main());
    o->setActive(false);
    // Set only after the object is switched off: a routine still being polled would pass its wait
    // on the next frame and add "result".
    r->resultArrived = true;
    frames(3);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start"}));
}

} // namespace

namespace {

class SelfStopper : public eng::Behaviour {
public:
    int steps = 0;
    bool stopNow = false;
    bool fromChild = false;

    eng::Routine inner() {
        for (;;) {
            ++steps;
            if (stopNow) stopAllRoutines();
            co_await eng::WaitFrames{1};
        }
    }
    eng::Routine outer() {
        // The child loops forever, so the loop below runs only when fromChild is false.
        if (fromChild) co_await inner();
        for (;;) {
            ++steps;
            if (stopNow) stopAllRoutines();
            co_await eng::WaitFrames{1};
        }
    }
};

class RoutineStops : public test::EngineFixture, public ::testing::WithParamInterface<bool> {};

// A routine that ends itself (or whose awaited child does) is in the middle of a step: it must
// stop cleanly, never have its frame freed under it.
TEST_P(RoutineStops, ARoutineMayStopItsOwnComponentsRoutines) {
    eng::Scene& s = openScene("S");
    auto* r = s.createObject("R")->addComponent<SelfStopper>();
    r->fromChild = GetParam();
    r->startRoutine(r->outer());
    frames(2);
    int before = r->steps;
    EXPECT_GT(before, 1);
    r->stopNow = true;
    frames(1);
    EXPECT_EQ(r->steps, before + 1) << "the step that stops runs to its wait";
    frames(3);
    EXPECT_EQ(r->steps, before + 1) << "and nothing runs after it";
}

TEST_P(RoutineStops, AStopWithinTheFirstStepsHolds) {
    eng::Scene& s = openScene("S");
    auto* r = s.createObject("R")->addComponent<SelfStopper>();
    r->fromChild = GetParam();
    // Set before the start, so the stop is called while startRoutine is still running the first
    // step.
    r->stopNow = true;
    r->startRoutine(r->outer());
    EXPECT_EQ(r->steps, 1);
    frames(3);
    EXPECT_EQ(r->steps, 1);
}

INSTANTIATE_TEST_SUITE_P(OwnOrChild, RoutineStops, ::testing::Bool());

} // namespace
