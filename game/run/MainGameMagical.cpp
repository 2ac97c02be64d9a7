// MainGameController: the magical gauge and magical mode. The party leader fills the gauge while
// it runs and drains it during the mode; this side shows the gauge or the button, starts the mode
// from the button and ends it with a flash that knocks out everything near the camera.
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/run/MainGameController.h"
#include "game/run/RunDisplay.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/world/EnemyController.h"

#include <vector>

using GC = GlobalController;

namespace {

void playEffect(const eng::Ref<SEAudioManagerScript>& player, int32_t type) {
    SEAudioManagerScript* se = player.get();
    if (!se) return;
    se->playSE(size_t(type) < se->se.size() ? se->se[size_t(type)] : nullptr);
}

} // namespace

void MainGameController::setMagicalPower() {
    if (GC::nowgamemode != GC::MODE_GAME_PLAYING || GC::magicalmode) return;
    playEffect(seaudio, SEAudioManagerScript::MAGICAL_START);
    GC::magicalmode = true;
    GC::addmovespeed = GC::nowmovespeed * 0.5f;
    run_display::setShown(MagicalPowerFlash, true);
    run_display::setShown(magicalbutton, false);
    // The gauge comes back to show the draining.
    run_display::setShown(magicalgauge, true);
    GC::questprogress[GC::MAGICALPOWER] += 1;
}

void MainGameController::checkMagicalGauge() {
    eng::Slider* gauge = magicalgauge.get();
    if (!gauge) return;
    if (GC::magicalmode) {
        if (gauge->value() >= 0) gauge->setValue(GC::magicalpower);
        if (gauge->value() <= 0) endOfMagicalMode();
    } else {
        if (gauge->value() <= GC::maxmagicalpower) gauge->setValue(GC::magicalpower);
        if (gauge->value() >= GC::maxmagicalpower) {
            run_display::setShown(magicalgauge, false);
            run_display::setShown(magicalbutton, true);
        }
    }
}

void MainGameController::endOfMagicalMode() {
    playEffect(seaudio, SEAudioManagerScript::MAGICAL_END);
    GC::addmovespeed = 0;
    GC::magicalmode = false;
    GC::magicalpower = 0;
    run_display::setShown(MagicalPowerFlash, true);
    knockOutNearCamera("Enemy");
    knockOutNearCamera("Obstacle");
    GC::maxmagicalpower += GC::ADD_MAGICALPOWER;
    // The value is left alone: the next checkMagicalGauge brings it down to 0.
    if (eng::Slider* gauge = magicalgauge.get()) gauge->setMaxValue(GC::maxmagicalpower);
}

void MainGameController::knockOutNearCamera(const char* containerName) {
    eng::GameObject* map = stageobj.get();
    eng::Camera* camera = maincamera.get();
    if (!map || !camera) {
        eng::Log::warning(std::string("MainGameController: no ") + (map ? "camera" : "map object") +
                          " for the knock-out at the end of magical mode");
        return;
    }
    eng::GameObject* container = map->findChild(containerName);
    if (!container) {
        eng::Log::warning(std::string("MainGameController: the map object has no container '") +
                          containerName + "'");
        return;
    }
    // Measured in three dimensions: the camera's depth counts, so the reach along the ground is
    // a little shorter than the radius.
    eng::Vec3 centre = camera->transform().position();
    // Knock-outs never add to these containers, but a copy keeps the walk independent of that.
    std::vector<eng::Ref<eng::GameObject>> objects;
    for (auto& child : container->children())
        objects.emplace_back(child.get());
    for (auto& ref : objects) {
        eng::GameObject* obj = ref.get();
        if (!obj) continue;
        eng::Vec3 p = obj->transform().position();
        if (eng::Vec3::distance(p, centre) > MAGICAL_DAMAGE_DISTANCE) continue;
        // Already knocked-out enemies are passed again on purpose: they count once more.
        if (EnemyController* enemy = obj->getComponent<EnemyController>())
            enemy->damage(EnemyController::DAMAGE_ATTACK, p);
    }
}
