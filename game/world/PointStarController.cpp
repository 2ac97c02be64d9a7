#include "game/world/PointStarController.h"
#include "game/Names.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/state/GlobalController.h"

void PointStarController::awake() {
    prb = gameObject().getComponent<eng::Rigidbody2D>();
    if (prb) {
        const float v = float(eng::Random::range(25, 35));
        prb->addForce({0, v}, eng::ForceMode::Impulse);
        // The integer draw runs downwards from -60 to -119: a clockwise spin.
        const float torque = float(eng::Random::range(-60, -120));
        prb->addTorque(torque, eng::ForceMode::Force);
    } else {
        eng::Log::error("PointStarController '" + gameObject().name() +
                        "': no physics body; the star stays where it was dropped");
    }
    remaintime = ALIVE_TIME;
}

void PointStarController::update() {
    checkAliveTime();
}

void PointStarController::checkAliveTime() {
    remaintime -= eng::Time::deltaTime();
    if (remaintime < 0) eng::GameObject::destroy(&gameObject());
}

void PointStarController::onTriggerEnter(eng::GameObject& other) {
    if (gameObject().isDestroyed()) return;
    // The run's stars joined the total when it ended; a star a follower still slides into
    // before the board opens would show among the stars won without being in the total.
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_GAMEOVER) return;
    if (other.compareTag(names::tag::Player) || other.compareTag(names::tag::TramplingCollider)) {
        GlobalController::getstarcnt += 1;
        eng::GameObject::destroy(&gameObject());
    }
}
