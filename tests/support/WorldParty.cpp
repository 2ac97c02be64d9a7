#include "support/WorldParty.h"

#include "content/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"

namespace test {
namespace {

// A party member that the test moves by hand: the party sees a character in its slot (it asks
// the slot's character behaviour for the leader's place), but nothing runs, jumps or reacts.
class HandMovedMember : public PlayerControllerParent {
public:
    const char* typeName() const override { return "HandMovedMember"; }
    void awake() override {}
    void update() override {}
    void fixedUpdate() override {}
    void onCollisionEnter(const eng::Collision2D&) override {}
    void onTriggerEnter(eng::GameObject&) override {}
};

} // namespace

WorldParty::WorldParty(eng::Scene& scene, eng::Vec3 leaderAt) {
    eng::GameObject* party = scene.createObject("PartyController");
    auto* pc = party->addComponent<PartyController>();
    eng::GameObject* leader = scene.createObject("Player1", party);
    leader->setTag(content::tag::Player);
    leader->setLayer(content::layer::Player);
    leader->transform().setPosition(leaderAt);
    leader->addComponent<eng::BoxCollider2D>(eng::Vec2{0.8f, 1.4f}, eng::Vec2{0, 0.7f});
    leader->addComponent<HandMovedMember>();
    pc->partymember.assign(GlobalController::MAXPARTYMEMBER, {});
    pc->partymember[0] = leader;
    pc->nowplayercnt = 1;
    party_ = party;
    leader_ = leader;
}

PartyController& WorldParty::controller() const {
    return *party_->getComponent<PartyController>();
}

eng::GameObject& WorldParty::leader() const {
    return *leader_;
}

void WorldParty::moveLeaderTo(eng::Vec3 p) const {
    leader_->transform().setPosition(p);
}

void WorldParty::empty() const {
    PartyController& pc = controller();
    for (auto& slot : pc.partymember)
        slot.reset();
    pc.nowplayercnt = 0;
}

} // namespace test
