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
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start", "result", "child start"}));
    frames(2);
    EXPECT_EQ(r->trace.back(), "after child");

    eng::Time::setTimeScale(0);
    frames(60);
    EXPECT_EQ(r->trace.back(), "after child") << "delays follow game time";
    eng::Time::setTimeScale(1);
    frames(31);
    EXPECT_EQ(r->trace.back(), "after delay");
}

TEST_F(Routines, StopWhenTheObjectGoesInactiveOrAway) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("R");
    auto* r = o->addComponent<Runner>();
    r->startRoutine(r->main());
    o->setActive(false);
    r->resultArrived = true;
    frames(3);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"start"}));
}

} // namespace
