// Object model: creation order of hooks, deferred destruction, scheduled calls in game time.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Set only while a test of the fixture below runs. Probes reach the list through this pointer
// because they are created deep inside templates and scenes, where passing the list along would be
// awkward.
std::vector<std::string>* g_events = nullptr;

// Records the hooks it receives, so tests can check their order.
class Probe : public eng::Behaviour {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    // Counts every call but notes only the first, so tests that run many frames can still compare
    // the whole event list.
    void update() override {
        ++updates;
        if (updates == 1) note("update");
    }
    void onDestroy() override { note("destroy"); }
    // The target of scheduled calls. The frame number makes the text vary, so tests compare only
    // the part before it or search for the word.
    void fire() { note("fired@" + std::to_string(eng::Time::frameCount())); }
    int updates = 0;

private:
    // Does nothing without a list, so hooks that run outside a test's own span are dropped.
    void note(const std::string& what) {
        if (g_events) g_events->push_back(id_ + ":" + what);
    }
    std::string id_;
};

// Looks up its sibling child during awake: the whole copy must exist by then.
class NeedsChild : public eng::Behaviour {
public:
    // The result is kept rather than checked here, because the test looks at it after the copy is
    // complete.
    void awake() override { found = gameObject().transform().find("Child") != nullptr; }
    bool found = false;
};

class ObjectLifecycle : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // Cleared before the base class tears the engine down, so destroy hooks that run during
        // that step are not recorded.
        g_events = nullptr;
        EngineFixture::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(ObjectLifecycle, AwakeAfterTheWholeCopyThenStartBeforeTheFirstUpdate) {
    openScene("S");
    eng::Template tmpl{"Thing", [](eng::GameObject& root) {
                           // Added before the child exists. If awake ran as soon as the component
                           // was added, the lookup would find nothing, so a true result proves
                           // that waking waits until this function has returned.
                           root.addComponent<NeedsChild>();
                           root.addComponent<Probe>("root");
                           auto* child = root.scene()->createObject("Child", &root);
                           child->addComponent<Probe>("child");
                       }};
    eng::GameObject* obj = eng::instantiate(&tmpl, {3, 4, 0});
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->getComponent<NeedsChild>()->found);
    EXPECT_EQ(obj->transform().position(), (eng::Vec3{3, 4, 0}));
    // No frame has run yet, so only the awake notes may be present, the parent's ahead of the
    // child's.
    EXPECT_EQ(events, (std::vector<std::string>{"root:awake", "child:awake"}));
    frames(1);
    // Both starts come before either update: the frame finishes starting all new components and
    // only then begins updating, rather than handling one object at a time.
    EXPECT_EQ(events, (std::vector<std::string>{"root:awake", "child:awake", "root:start",
                                                "child:start", "root:update", "child:update"}));
}

TEST_F(ObjectLifecycle, InactiveObjectsWakeWhenFirstActivated) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("Sleeper");
    // Must come before the component is added; on an active object the component would wake right
    // away and the list would not stay empty.
    o->setActive(false);
    auto* p = o->addComponent<Probe>("p");
    frames(3);
    EXPECT_TRUE(events.empty());
    o->setActive(true);
    // Waking happens inside setActive itself, while start is left to the next frame, so exactly
    // one note is expected here.
    EXPECT_EQ(events, (std::vector<std::string>{"p:awake"}));
    frames(1);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(ObjectLifecycle, DestroyedObjectsAreGoneAtOnceAndRemovedAtTheEndOfTheFrame) {
    eng::Scene& s = openScene("S");
    eng::GameObject* parent = s.createObject("Parent");
    eng::GameObject* child = s.createObject("Child", parent);
    child->addComponent<Probe>("child");
    // These references report the objects as gone as soon as destroy is called, although the
    // memory lasts until the end of the frame. That is why the raw pointer can still be passed to
    // destroy a second time below.
    eng::Ref<eng::GameObject> parentRef(parent), childRef(child);
    frames(1);
    events.clear();

    eng::GameObject::destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(eng::GameObject::find("Parent"), nullptr);
    EXPECT_EQ(eng::GameObject::find("Child"), nullptr);
    EXPECT_TRUE(events.empty()) << "onDestroy waits for the end of the frame";
    eng::GameObject::destroy(parent); // twice is harmless

    frames(1);
    // A single note also shows that the repeated destroy did not queue the child twice. The child
    // was never destroyed directly; it went with its parent.
    EXPECT_EQ(events, (std::vector<std::string>{"child:destroy"}));
    EXPECT_TRUE(s.roots().empty());
}

// Content placed under an object after it was destroyed in the same frame (a hit effect made a
// child of the enemy a contact just knocked out) goes with it: told onDestroy, never updated
// again after its memory is gone.
TEST_F(ObjectLifecycle, ObjectsPlacedUnderADestroyedParentGoWithIt) {
    eng::Scene& s = openScene("S");
    eng::Template tmpl{"Effect", [](eng::GameObject& root) { root.addComponent<Probe>("made"); }};
    struct Case {
        const char* how;
        std::string destroyed; // the probe's note when it is told
        // Puts new content under a parent that is already marked as destroyed. The functions
        // capture the scene and template by reference, so both must outlive the table.
        std::function<void(eng::GameObject& parent)> place;
    };
    const Case cases[] = {
        {"created", "created:destroy",
         [&](eng::GameObject& p) { s.createObject("Kid", &p)->addComponent<Probe>("created"); }},
        {"instantiated", "made:destroy",
         [&](eng::GameObject& p) { eng::instantiate(&tmpl, {}, 0, &p); }},
        {"re-parented", "moved:destroy",
         [&](eng::GameObject& p) {
             // Made at the top level first and moved afterwards, so it is an ordinary living
             // object until it is given the dying parent.
             eng::GameObject* o = s.createObject("Moved");
             o->addComponent<Probe>("moved");
             o->transform().setParent(&p.transform());
         }},
    };
    for (const Case& c : cases) {
        eng::GameObject* parent = s.createObject("Parent");
        frames(1);
        events.clear();
        // The order matters: the parent is destroyed first and filled second, both within one
        // frame, before the removal at its end.
        eng::GameObject::destroy(parent);
        c.place(*parent);
        frames(1);
        // Searches instead of comparing the whole list, since the new probe also notes its awake
        // and may note more before it goes.
        EXPECT_NE(std::find(events.begin(), events.end(), c.destroyed), events.end()) << c.how;
        EXPECT_TRUE(s.roots().empty()) << c.how;
        EXPECT_TRUE(s.registry().empty()) << c.how << ": nothing left to call";
        // Runs on after the removal so that a leftover pointer to a freed component would have a
        // chance to be called.
        frames(2);
    }
}

TEST_F(ObjectLifecycle, ScheduledCallsFollowGameTimeAndWaitWhilePaused) {
    eng::Scene& s = openScene("S");
    auto* p = s.createObject("P")->addComponent<Probe>("p");
    frames(1);
    events.clear();
    // At 60 frames a second the delay lasts 30 frames, counted from here in game time. The hundred
    // paused frames below are far more than that, so a timer running on real frames would show up.
    p->invoke(&Probe::fire, 0.5f); // 30 frames of 1/60 s

    eng::Time::setTimeScale(0);
    frames(100);
    EXPECT_TRUE(events.empty()) << "no game time passes at time scale 0";

    eng::Time::setTimeScale(1);
    frames(29);
    EXPECT_TRUE(events.empty());
    // Two frames rather than one: added to the 29 before, they cover frame 30 and one more, so
    // rounding in the summed frame times cannot make the test fail.
    frames(2);
    ASSERT_EQ(events.size(), 1u);
    // True only if the text begins with this prefix; the frame number behind it is deliberately
    // left open.
    EXPECT_EQ(events[0].rfind("p:fired@", 0), 0u);
}

TEST_F(ObjectLifecycle, ScheduledCallsOfDestroyedComponentsAreDropped) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("P");
    auto* p = o->addComponent<Probe>("p");
    // Due after about six frames, but the object is destroyed after one. The thirty frames that
    // follow go well past the due time.
    p->invoke(&Probe::fire, 0.1f);
    frames(1);
    eng::GameObject::destroy(o);
    frames(30);
    for (auto& e : events)
        EXPECT_EQ(e.find("fired"), std::string::npos) << e;
    // The entry itself must be gone, not merely skipped when due, or calls of dead objects would
    // pile up.
    EXPECT_EQ(eng::Runtime::pendingInvokes(), 0u);
}

TEST_F(ObjectLifecycle, SceneLoadsApplyAtTheEndOfTheFrame) {
    eng::SceneManager::registerScene("A", [](eng::Scene& s) { s.createObject("InA"); });
    eng::SceneManager::registerScene("B", [](eng::Scene& s) { s.createObject("InB"); });
    eng::SceneManager::registerScene("Overlay", [](eng::Scene& s) { s.createObject("InOverlay"); });
    // Opens the scene at once, unlike the additive request after it, which explains the count of
    // one just below.
    eng::SceneManager::loadNow("A");
    eng::SceneManager::loadAdditive("Overlay");
    EXPECT_EQ(eng::SceneManager::openScenes().size(), 1u) << "requests wait for the frame end";
    frames(1);
    ASSERT_EQ(eng::SceneManager::openScenes().size(), 2u);
    EXPECT_EQ(eng::SceneManager::activeScene()->name(), "A");
    EXPECT_NE(eng::GameObject::find("InOverlay"), nullptr);

    eng::SceneManager::unloadAsync("Overlay");
    frames(1);
    EXPECT_EQ(eng::GameObject::find("InOverlay"), nullptr);
    EXPECT_NE(eng::GameObject::find("InA"), nullptr);

    // Both requests fall into the same frame. The later load wins over the additive one, so the
    // overlay must not be open afterwards.
    eng::SceneManager::loadAdditive("Overlay");
    eng::SceneManager::load("B"); // replaces every open scene
    frames(1);
    ASSERT_EQ(eng::SceneManager::openScenes().size(), 1u);
    EXPECT_EQ(eng::SceneManager::activeScene()->name(), "B");
}

TEST_F(ObjectLifecycle, ReparentingKeepsTheWorldPosition) {
    eng::Scene& s = openScene("S");
    eng::GameObject* holder = s.createObject("Holder");
    holder->transform().setLocalPosition({10, 5, 0});
    // The mirrored, stretched parent makes the conversion visible: to stay at world (3, 1) the
    // object needs the local position ((3 - 10) / -2, 1 - 5) = (3.5, -4).
    holder->transform().setLocalScale({-2, 1, 1});
    eng::GameObject* o = s.createObject("O");
    o->transform().setPosition({3, 1, 0});
    o->transform().setParent(&holder->transform());
    EXPECT_NEAR(o->transform().position().x, 3, 1e-5);
    EXPECT_NEAR(o->transform().position().y, 1, 1e-5);
    EXPECT_EQ(o->root(), holder);
    EXPECT_EQ(holder->transform().find("O"), &o->transform());
}

} // namespace

namespace {

// Adds a sibling component and a child while waking, as content set-up code may.
class GrowsOnWake : public eng::Behaviour {
public:
    // Changes the component and child lists of the very object being activated, so an activation
    // that walks those lists directly could be left with invalid iterators.
    void awake() override {
        gameObject().addComponent<eng::Behaviour>();
        gameObject().scene()->createObject("Grown", &gameObject());
    }
};

class ActivationGrowth : public test::EngineFixture {};

TEST_F(ActivationGrowth, ComponentsWakingOnActivationMayAddComponentsAndChildren) {
    eng::Scene& s = openScene("S");
    eng::GameObject* o = s.createObject("O");
    // Keeps the components asleep while they are added, so that all eight wake during the single
    // activation below.
    o->setActive(false);
    for (int i = 0; i < 8; ++i)
        o->addComponent<GrowsOnWake>();
    o->setActive(true);
    // Eight original components plus one added by each. The plain ones added along the way must
    // have woken too, which the loop below checks.
    EXPECT_EQ(o->components().size(), 16u);
    EXPECT_EQ(o->children().size(), 8u);
    for (auto& c : o->components())
        EXPECT_TRUE(c->hasAwoken());
}

} // namespace

namespace {

// A physics write-back places position and rotation with one call: the local values must be
// those of setPosition then setRotation, bit for bit (a replay depends on it), whatever lies
// above the object.
TEST_F(ObjectLifecycle, PositionAndRotationTogetherMatchTheTwoCalls) {
    struct Case {
        const char* name;
        eng::Vec3 parentPos;
        float parentRot;
        eng::Vec3 parentScale;
        bool hasParent;
    };
    const Case cases[] = {
        {"no parent", {}, 0, {1, 1, 1}, false},
        {"moved parent", {3.25f, -1.5f, 0.75f}, 0, {1, 1, 1}, true},
        {"turned and scaled parent", {-7.1f, 2.3f, 0.2f}, 33.3f, {-1.7f, 0.6f, 1}, true},
    };
    eng::Scene& s = openScene("S");
    for (const Case& c : cases) {
        eng::GameObject* parent = nullptr;
        if (c.hasParent) {
            parent = s.createObject("Parent");
            parent->transform().setLocalPosition(c.parentPos);
            parent->transform().setLocalRotation(c.parentRot);
            parent->transform().setLocalScale(c.parentScale);
        }
        eng::GameObject* twoCalls = s.createObject("TwoCalls", parent);
        eng::GameObject* oneCall = s.createObject("OneCall", parent);
        const eng::Vec3 world{12.345f, -6.789f, 0.5f};
        // More than half a turn and negative, so any wrapping of angles has to come out the same
        // on both paths.
        const float degrees = -271.7f;
        twoCalls->transform().setPosition(world);
        twoCalls->transform().setRotation(degrees);
        oneCall->transform().setPositionAndRotation(world, degrees);
        const eng::Vec3 a = twoCalls->transform().localPosition();
        const eng::Vec3 b = oneCall->transform().localPosition();
        // Compares bytes because == would accept 0 and -0 as equal, and that difference can spread
        // through later arithmetic.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << c.name;
        const float ra = twoCalls->transform().localRotation();
        const float rb = oneCall->transform().localRotation();
        EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << c.name;
    }
}

} // namespace
