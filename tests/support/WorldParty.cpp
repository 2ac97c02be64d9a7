#include "support/WorldParty.h"

#include "content/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"

namespace test {

WorldParty::WorldParty(eng::Scene& scene, eng::Vec3 leaderAt) {
    eng::GameObject* party = scene.createObject("PartyController");
    auto* pc = party->addComponent<PartyController>();
    eng::GameObject* leader = scene.createObject("Player1", party);
    leader->setTag(content::tag::Player);
    leader->setLayer(content::layer::Player);
    leader->transform().setPosition(leaderAt);
    leader->addComponent<eng::BoxCollider2D>(eng::Vec2{0.8f, 1.4f}, eng::Vec2{0, 0.7f});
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
