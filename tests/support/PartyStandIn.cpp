// Test-only stand-in for the party's leader queries, for test programs built while the party's
// own implementation is not in the tree. Every definition is weak, so the real PartyController
// wins wherever it is linked, and the whole file compiles to nothing once it exists.
#if !__has_include("game/party/PartyController.cpp")

#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"

#define PARTY_STAND_IN __attribute__((weak))

PARTY_STAND_IN void PartyController::awake() {
    partymember.assign(GlobalController::MAXPARTYMEMBER, {});
    nowplayercnt = 0;
}

PARTY_STAND_IN int PartyController::getPlayerCnt() {
    return nowplayercnt;
}

PARTY_STAND_IN eng::Vec3 PartyController::getPlayerPosition() {
    if (nowplayercnt < 1 || size_t(nowplayercnt) > partymember.size()) return {};
    eng::GameObject* leader = partymember[size_t(nowplayercnt - 1)].get();
    return leader ? leader->transform().position() : eng::Vec3{};
}

#endif
