// Test-only stand-in for the enemy behaviour, for test programs built while the world's own
// implementation is not in the tree. It does the part of a knock-out that the party's tests
// observe (the counters and quest counts, the tag and layer "UnTouchObject", the removal 3 seconds later) and
// nothing else. Every definition is weak, so the real EnemyController wins wherever it is linked,
// and each part compiles to nothing once the real file exists.
#define PARTY_ENEMY_STAND_IN __attribute__((weak))

#if !__has_include("game/world/StageObjectParentController.cpp")

#include "game/world/StageObjectParentController.h"

PARTY_ENEMY_STAND_IN void StageObjectParentController::awake() {}
PARTY_ENEMY_STAND_IN void StageObjectParentController::checkDestroyDistance() {}

#endif

#if !__has_include("game/world/EnemyController.cpp")

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"

#include <string>

PARTY_ENEMY_STAND_IN void EnemyController::awake() {
    StageObjectParentController::awake();
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    direction = LEFT;
}
PARTY_ENEMY_STAND_IN void EnemyController::update() {}
PARTY_ENEMY_STAND_IN void EnemyController::fixedUpdate() {}
PARTY_ENEMY_STAND_IN bool EnemyController::isGround() {
    return true;
}
PARTY_ENEMY_STAND_IN void EnemyController::changeDirection() {}
PARTY_ENEMY_STAND_IN void EnemyController::setMoving() {}
PARTY_ENEMY_STAND_IN void EnemyController::setTransparent() {}
PARTY_ENEMY_STAND_IN void EnemyController::setPointStar() {}
PARTY_ENEMY_STAND_IN void EnemyController::checkQuestEnemyCount(int pattern) {
    ++GlobalController::questprogress[GlobalController::ENEMY_ALL];
    if (pattern == DAMAGE_TRAMPLING) ++GlobalController::questprogress[GlobalController::ENEMY_TRAMPLING];
}

PARTY_ENEMY_STAND_IN void EnemyController::onTriggerEnter(eng::GameObject& other) {
    if (gameObject().compareTag("UnTouchObject")) return;
    eng::Vec3 m = eng::Vec3::lerp(transform().position(), other.transform().position(), 0.5f);
    if (other.compareTag("TramplingCollider"))
        damage(DAMAGE_TRAMPLING, m);
    else if (other.compareTag("AttackCollider"))
        damage(DAMAGE_ATTACK, m);
}

PARTY_ENEMY_STAND_IN void EnemyController::damage(int pattern, eng::Vec3) {
    ++GlobalController::nowcombo;
    ++GlobalController::nowknockout;
    eng::Log::info("bestcombo:" + std::to_string(GlobalController::bestcombo) +
                   ": combo:" + std::to_string(GlobalController::nowcombo) +
                   ": knockout:" + std::to_string(GlobalController::nowknockout));
    if (pattern != DAMAGE_ATTACK && pattern != DAMAGE_TRAMPLING) return;
    gameObject().setTag("UnTouchObject");
    gameObject().setLayer("UnTouchObject");
    invoke(&EnemyController::destroyObject, 3.0f);
    checkQuestEnemyCount(pattern);
}

PARTY_ENEMY_STAND_IN void EnemyController::destroyObject() {
    eng::GameObject::destroy(&gameObject());
}

#endif
