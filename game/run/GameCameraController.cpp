#include "game/run/GameCameraController.h"

#include "engine/core/Log.h"
#include "engine/fx/VirtualCamera.h"
#include "game/state/GlobalController.h"

void GameCameraController::awake() {
    cvc = gameObject().getComponent<eng::VirtualCamera>();
    if (!cvc)
        eng::Log::error("GameCameraController: no virtual camera on '" + gameObject().name() + "'");
}

void GameCameraController::update() {
    // Every frame below the line clears the target again, so only a new target set by the
    // party (a member joining or lost) makes the camera follow once more.
    if (transform().position().y < GlobalController::mincameraposy)
        if (eng::VirtualCamera* cam = cvc.get()) cam->clearFollow();
}
