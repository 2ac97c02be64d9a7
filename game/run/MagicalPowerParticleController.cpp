/*
 * Follows the camera each frame and starts or stops the particles when magical mode changes. The
 * mode is polled, and isPlaying holds the last state passed to the particle system, so play and
 * stop are called once per change and not every frame.
 */
#include "game/run/MagicalPowerParticleController.h"

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "game/state/GlobalController.h"

void MagicalPowerParticleController::awake() {
    isPlaying = false;
    ps = gameObject().getComponent<eng::ParticleSystem>();
    // Stopped here to match isPlaying; if the mode is already on, the first update starts the
    // particles.
    if (eng::ParticleSystem* p = ps.get())
        p->stop();
    else
        eng::Log::error("MagicalPowerParticleController: no particle system on '" +
                        gameObject().name() + "'");
    if (!maincamera)
        eng::Log::error("MagicalPowerParticleController: 'maincamera' is not set in the scene");
}

void MagicalPowerParticleController::update() {
    if (eng::Camera* cam = maincamera.get()) {
        eng::Vec3 c = cam->transform().position();
        transform().setPosition({c.x, c.y, c.z + 2});
        // Drawn where the camera is drawn, so the sparkles hold still on screen.
        gameObject().setDrawShift(cam->gameObject().drawShiftInHierarchy());
    }
    eng::ParticleSystem* p = ps.get();
    if (!p) return;
    if (GlobalController::magicalmode && !isPlaying) {
        p->play();
        isPlaying = true;
    } else if (!GlobalController::magicalmode && isPlaying) {
        p->stop();
        isPlaying = false;
    }
}
