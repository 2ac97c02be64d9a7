#include "game/world/StageObjectParentController.h"

#include "game/party/PartyController.h"
#include "game/world/WorldLookup.h"

void StageObjectParentController::awake() {
    pc = WorldLookup::findParty(typeName());
}

void StageObjectParentController::checkDestroyDistance() {
    // An empty party has no leader to measure from: nothing is removed until someone leads.
    if (!pc || pc->nowplayercnt < 1) return;
    if (pc->getPlayerPosition().x - transform().position().x > DESTROY_DISTANCE)
        eng::GameObject::destroy(&gameObject());
}
