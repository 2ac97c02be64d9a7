// Waking on first activation: a component that adds components from its awake (as a tween adds
// its canvas group) on an object that was built inactive.
#include "support/EngineFixture.h"

#include <vector>

namespace {

struct Counts {
    int shown = 0, hidden = 0, awoken = 0;
};

class Watcher : public eng::Component {
public:
    explicit Watcher(Counts* c) : c_(c) {}
    void awake() override { ++c_->awoken; }
    void onActiveChanged(bool active) override { ++(active ? c_->shown : c_->hidden); }

private:
    Counts* c_;
};

// Adds several components when it wakes: enough to move the object's component list.
class Grower : public eng::Component {
public:
    explicit Grower(Counts* added) : added_(added) {}
    void awake() override {
        for (int i = 0; i < 16; ++i)
            gameObject().addComponent<Watcher>(added_);
    }

private:
    Counts* added_;
};

class ActivationWake : public test::EngineFixture {};

TEST_F(ActivationWake, ComponentsAddedWhileWakingOnActivationWakeOnceAndTheRestStillHearIt) {
    Counts before, added, after;
    eng::GameObject* obj = nullptr;
    openScene("Wake", [&](eng::Scene& s) {
        obj = s.createObject("Late");
        obj->addComponent<Watcher>(&before);
        obj->addComponent<Grower>(&added);
        obj->addComponent<Watcher>(&after);
        obj->setActive(false);
    });
    EXPECT_EQ(before.awoken + added.awoken + after.awoken, 0);

    obj->setActive(true);
    EXPECT_EQ(before.awoken, 1);
    EXPECT_EQ(before.shown, 1);
    EXPECT_EQ(after.awoken, 1) << "components after the grower still wake";
    EXPECT_EQ(after.shown, 1);
    EXPECT_EQ(added.awoken, 16) << "each added component wakes once, as it is added";

    int hiddenBefore = after.hidden;
    obj->setActive(false);
    EXPECT_EQ(added.hidden, 16);
    EXPECT_EQ(after.hidden, hiddenBefore + 1);
}

} // namespace
