// The skeleton component in the frame loop: game time, pause, callbacks in the animation phase,
// drawing (slot order, alpha, mirroring by a negative scale).
#include "AnimTestSkeleton.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/SortingLayers.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Bounds = eng::Bounds;

class SkeletonComponent : public test::EngineFixture {
protected:
    // Opens the scene on the first call and reuses it afterwards, so a test can make several
    // figures side by side. All of them share the fixture's one skeleton data.
    eng::SkeletonAnimation* make(const char* name = "Figure") {
        eng::Scene& s = scene ? *scene : openScene("S");
        scene = &s;
        return s.createObject(name)->addComponent<eng::SkeletonAnimation>(data);
    }
    static Bounds boundsOf(const eng::DrawList& list) {
        // Starts inside out, so the first vertex sets both corners. A list without vertices gives
        // back this inverted box, so callers need something drawn before they can trust the
        // numbers.
        Bounds b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (auto& v : list.vertices()) {
            b.min = {std::min(b.min.x, v.pos.x), std::min(b.min.y, v.pos.y)};
            b.max = {std::max(b.max.x, v.pos.x), std::max(b.max.y, v.pos.y)};
        }
        return b;
    }
    std::shared_ptr<eng::SkeletonData> data = animtest::makeSkeleton();
    eng::Scene* scene = nullptr;
};

// Records the order of the frame's phases around the animation callbacks.
class PhaseProbe : public eng::Behaviour {
public:
    // Must be set before the first frame, since both callbacks use it unchecked.
    std::vector<std::string>* log = nullptr;
    void update() override { log->push_back("update"); }
    void lateUpdate() override { log->push_back("late"); }
};

TEST_F(SkeletonComponent, AdvancesWithGameTimeAndFiresBetweenUpdateAndLateUpdate) {
    auto* sa = make();
    std::vector<std::string> log;
    auto* probe = sa->gameObject().addComponent<PhaseProbe>();
    probe->log = &log;
    // Passing the probe as the second argument ties the listener to that component's lifetime,
    // which the end of this test relies on.
    sa->state().addEventListener(
        [&](eng::TrackEntry&, const eng::Event& e) { log.push_back(e.name()); }, probe);
    sa->state().setAnimation(0, "Run", true);

    frames(15); // 0.25 s at 60 fps: "step" at 0.25 s lands in frame 15
    // Guards the end() - 3 below, which would be undefined on a shorter log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"update", "step", "late"}));
    EXPECT_NEAR(sa->state().current(0)->trackTime(), 0.25f, 1e-4);

    eng::Time::setTimeScale(0);
    frames(30);
    EXPECT_NEAR(sa->state().current(0)->trackTime(), 0.25f, 1e-4) << "paused: stands still";
    eng::Time::setTimeScale(1);
    frames(30);
    // 0.25 s from before the pause plus 30 frames at 60 fps, 0.5 s: the paused frames are not
    // caught up.
    EXPECT_NEAR(sa->state().current(0)->trackTime(), 0.75f, 1e-4);

    // A listener tied to a component goes quiet once that component is gone.
    size_t before = log.size();
    // The object carries both the skeleton and the probe, so no phase entry and no event may be
    // added after this. Neither pointer may be used from here on.
    eng::GameObject::destroy(&sa->gameObject());
    frames(1);
    EXPECT_EQ(log.size(), before);
}

// No frame runs between instantiate and the checks: the track must already be filled when the new
// object is handed back.
TEST_F(SkeletonComponent, InitialAnimationPlaysFromCreation) {
    eng::Template tmpl{"Walker", [this](eng::GameObject& root) {
                           auto* sa = root.addComponent<eng::SkeletonAnimation>(data);
                           sa->setInitialAnimation("Run", true, 2.0f);
                       }};
    openScene("S");
    auto* sa = eng::instantiate(&tmpl, {})->getComponent<eng::SkeletonAnimation>();
    ASSERT_NE(sa->state().current(0), nullptr);
    EXPECT_EQ(sa->state().current(0)->animationName(), "Run");
    EXPECT_FLOAT_EQ(sa->state().current(0)->timeScale(), 2.0f);
}

TEST_F(SkeletonComponent, DrawsSlotsInOrderFadedByAlphaAndMirroredByNegativeScale) {
    auto* sa = make();
    eng::SortingLayers::define({"Background", "Default", "Player"});
    sa->setSortingLayerName("Player");
    sa->setSortingOrder(7);
    sa->transform().setLocalPosition({10, 0, 2});

    eng::DrawList list;
    // Position and sorting are set beforehand because the batch key takes layer, order and depth
    // from them at the moment of drawing.
    sa->draw(list); // before any frame: the setup pose
    ASSERT_EQ(list.batches().size(), 1u) << "one batch per skeleton";
    EXPECT_EQ(list.batches()[0].key.layer, eng::SortingLayers::order("Player"));
    // The layer table is global and would leak into other tests. It may go only after the
    // comparison above, which looks "Player" up in it; the batch key already holds a plain number.
    eng::SortingLayers::reset();
    EXPECT_EQ(list.batches()[0].key.order, 7);
    EXPECT_FLOAT_EQ(list.batches()[0].key.z, 2);
    // Body square (red) first, then the arm (green) over it.
    const auto& v = list.vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front().color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(v.back().color, (eng::Color{0, 1, 0, 1}));
    Bounds right = boundsOf(list);
    EXPECT_FLOAT_EQ(right.min.x, 10) << "body square from x 0..1 at the object";
    EXPECT_FLOAT_EQ(right.max.x, 11.5f) << "arm reaches 1.5 to the right";

    sa->setAlpha(0.25f);
    // Emptied before each draw, so the checks see only the vertices of the latest one.
    list.clear();
    sa->draw(list);
    for (auto& vert : list.vertices())
        EXPECT_FLOAT_EQ(vert.color.a, 0.25f);

    sa->setAlpha(-0.3f); // faded past zero by a game's per-frame subtraction
    list.clear();
    sa->draw(list);
    EXPECT_TRUE(list.batches().empty()) << "nothing drawn at alpha 0 or below";

    // Needed before measuring again: at the alpha left above nothing is drawn, and the bounds
    // would be meaningless.
    sa->setAlpha(1);
    sa->transform().setLocalScale({-1, 1, 1});
    list.clear();
    sa->draw(list);
    Bounds left = boundsOf(list);
    EXPECT_FLOAT_EQ(left.max.x, 10);
    // The arm reaches 1.5 from the object, so mirrored at x = 10 it ends at 10 - 1.5 = 8.5.
    EXPECT_FLOAT_EQ(left.min.x, 8.5f) << "mirrored about the object's x";
}

TEST_F(SkeletonComponent, AttachmentSwitchesChangeWhatIsDrawn) {
    auto* sa = make();
    EXPECT_TRUE(sa->skeleton().setAttachment("body", "closed"));
    frames(1);
    eng::DrawList list;
    sa->draw(list);
    // The body slot is drawn first, so the first vertex shows which attachment it holds: blue
    // here, red in the setup pose.
    EXPECT_EQ(list.vertices().front().color, (eng::Color{0, 0, 1, 1}));
    EXPECT_TRUE(sa->skeleton().setAttachment("body", ""));
    frames(1);
    list.clear();
    sa->draw(list);
    EXPECT_EQ(list.vertices().front().color, (eng::Color{0, 1, 0, 1})) << "only the arm is left";
    // An unknown attachment on a real slot and an unknown slot both give false, so a caller can
    // tell that nothing was switched.
    EXPECT_FALSE(sa->skeleton().setAttachment("body", "missing"));
    EXPECT_FALSE(sa->skeleton().setAttachment("tail", "open"));
}

TEST_F(SkeletonComponent, FindsEventDefinitionsByName) {
    auto* sa = make();
    const eng::EventData* def = sa->findEvent("originalThrowAttack");
    EXPECT_EQ(def, nullptr);
    def = sa->findEvent("FireGunShot1");
    ASSERT_NE(def, nullptr);
    const eng::EventData* seen = nullptr;
    sa->state().addEventListener([&](eng::TrackEntry&, const eng::Event& e) {
        // Compared by address: the event delivered during playback must point at the same
        // definition that findEvent returned, so a game can look it up once and match on the
        // pointer.
        if (e.data == def) seen = e.data;
    });
    // Played on track 1 with track 0 left empty, so events have to arrive from a higher track as
    // well.
    sa->state().setAnimation(1, "Attack", false);
    frames(10);
    EXPECT_EQ(seen, def);
}

} // namespace

namespace {

// The listener replaces the animation state while that state is still in the middle of delivering
// the event, so the old one must outlive the call. A reference to the state taken before the swap
// must not be used afterwards, which is why the checks ask the component for it again.
TEST_F(SkeletonComponent, SwappingTheSkeletonFromItsOwnCallbackIsSafe) {
    auto* sa = make();
    // Kept in a variable so that the component's data can be compared with it by address once the
    // swap is done.
    auto other = animtest::makeSkeleton();
    int events = 0;
    sa->state().addEventListener([&](eng::TrackEntry&, const eng::Event&) {
        ++events;
        sa->setSkeletonData(other); // the state delivering this event is replaced
    });
    sa->state().setAnimation(0, "Attack", false);
    frames(40);
    EXPECT_GE(events, 1);
    EXPECT_EQ(&sa->skeletonData(), other.get());
    EXPECT_EQ(sa->state().current(0), nullptr) << "the new skeleton starts with empty tracks";
}

} // namespace
