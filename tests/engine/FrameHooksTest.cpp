// Which per-frame hooks the frame loop calls: every hook a component's class declares, every
// frame, also when an override calls its base class's version.
#include "engine/core/Component.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_calls = nullptr;

void note(const std::string& what) {
    if (g_calls) g_calls->push_back(what);
}

// Declares no per-frame hook of its own.
class QuietBase : public eng::Behaviour {};

// Calls the base version that only Component declares.
class OverQuietBase : public QuietBase {
public:
    void update() override {
        QuietBase::update();
        note("OverQuietBase::update");
    }
    void fixedUpdate() override {
        QuietBase::fixedUpdate();
        note("OverQuietBase::fixedUpdate");
    }
    void animationUpdate() override {
        QuietBase::animationUpdate();
        note("OverQuietBase::animationUpdate");
    }
    void lateUpdate() override {
        QuietBase::lateUpdate();
        note("OverQuietBase::lateUpdate");
    }
};

class Base : public eng::Behaviour {
public:
    void update() override { note("Base::update"); }
};

class Derived : public Base {
public:
    void update() override {
        Base::update();
        note("Derived::update");
    }
};

// Inherits Base's hook without declaring one.
class Inheriting : public Base {};

// Keeps its hook out of the engine's sight.
class PrivateHook : public eng::Behaviour {
private:
    void lateUpdate() override { note("PrivateHook::lateUpdate"); }
};

class FrameHooks : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls = &calls;
        scene_ = &openScene("S");
    }
    void TearDown() override {
        g_calls = nullptr;
        EngineFixture::TearDown();
    }
    // The calls of each of `n` frames, one list per frame.
    std::vector<std::vector<std::string>> framesOfCalls(int n) {
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < n; ++i) {
            calls.clear();
            frames(1);
            out.push_back(calls);
        }
        return out;
    }
    eng::Scene& scene() { return *scene_; }
    std::vector<std::string> calls;
    eng::Scene* scene_ = nullptr;
};

TEST_F(FrameHooks, AnOverrideThatCallsItsBaseIsUpdatedEveryFrame) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject&)> add;
        std::vector<std::string> perFrame; // update calls of one frame, in order
    };
    const std::vector<Case> cases = {
        {"over a base without hooks",
         [](eng::GameObject& o) { o.addComponent<OverQuietBase>(); },
         {"OverQuietBase::update"}},
        {"over a base with the hook",
         [](eng::GameObject& o) { o.addComponent<Derived>(); },
         {"Base::update", "Derived::update"}},
        {"inheriting the hook",
         [](eng::GameObject& o) { o.addComponent<Inheriting>(); },
         {"Base::update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* o = scene().createObject(c.name);
        c.add(*o);
        frames(1); // start
        for (const auto& frame : framesOfCalls(4)) {
            std::vector<std::string> updates;
            for (const auto& call : frame)
                if (call.find("::update") != std::string::npos) updates.push_back(call);
            EXPECT_EQ(updates, c.perFrame);
        }
        eng::GameObject::destroy(o);
        frames(1);
    }
}

TEST_F(FrameHooks, EveryKindOfHookKeepsBeingCalled) {
    scene().createObject("O")->addComponent<OverQuietBase>();
    frames(1);
    for (const auto& frame : framesOfCalls(3)) {
        for (const char* hook : {"OverQuietBase::update", "OverQuietBase::animationUpdate",
                                 "OverQuietBase::lateUpdate"})
            EXPECT_EQ(std::count(frame.begin(), frame.end(), hook), 1) << hook;
    }
    // 0.02 s steps in 1/60 s frames: three frames hold at least two steps.
    auto all = framesOfCalls(3);
    int steps = 0;
    for (const auto& frame : all)
        steps += int(std::count(frame.begin(), frame.end(), "OverQuietBase::fixedUpdate"));
    EXPECT_GE(steps, 2);
}

TEST_F(FrameHooks, TheLoopSkipsOnlyHooksNoClassDeclares) {
    using C = eng::Component;
    EXPECT_EQ(C::frameHooksOf<QuietBase>(), 0);
    EXPECT_EQ(C::frameHooksOf<Base>(), C::kUpdateHook);
    EXPECT_EQ(C::frameHooksOf<Inheriting>(), C::kUpdateHook);
    EXPECT_EQ(C::frameHooksOf<OverQuietBase>(), C::kAllHooks);
    // What the engine cannot see is called, never skipped.
    EXPECT_EQ(C::frameHooksOf<PrivateHook>() & C::kLateUpdateHook, C::kLateUpdateHook);
    scene().createObject("P")->addComponent<PrivateHook>();
    frames(1);
    for (const auto& frame : framesOfCalls(3))
        EXPECT_EQ(frame, std::vector<std::string>{"PrivateHook::lateUpdate"});
}

} // namespace
