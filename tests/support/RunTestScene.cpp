/*
 * Builds a run scene around a real MainGameController, with near-empty maps and backgrounds in
 * place of the world's. SetUp registers the layers and content; openRun then creates the camera,
 * the sound players and the controller, wires them together and runs a frame. Tests work through
 * the pointers gathered in the run member, which the next openRun replaces.
 */
#include "support/RunTestScene.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "content/sound/SoundBank.h"
#include "engine/core/Template.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "game/run/GameCameraController.h"
#include "game/run/MainGameController.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"

#include <array>
#include <string>

namespace test {

namespace {

/// A map object: the root and its five containers, as the world's map templates hold them.
const eng::Template* testMap(int stage) {
    // Static storage keeps the returned pointers valid across tests. An empty name marks a slot
    // not yet filled, so a stage's template is set up once; stage must lie in 0 to STAGE_COUNT -
    // 1.
    static std::array<eng::Template, GlobalController::STAGE_COUNT> maps;
    eng::Template& t = maps[size_t(stage)];
    if (t.name.empty()) {
        t.name = "TestStage" + std::to_string(stage);
        t.build = [](eng::GameObject& root) {
            for (const char* c : {"Floor", "Enemy", "Obstacle", "FriendCrystal", "PointStar"})
                root.scene()->createObject(c, &root);
        };
    }
    return &t;
}

/// A background with nothing in it.
const eng::Template* testBackground() {
    static eng::Template t{"TestBackground", [](eng::GameObject&) {}};
    return &t;
}

} // namespace

// Null before a run is opened, while the controller holds no map, or when the map has no child of
// that name.
eng::GameObject* RunTestScene::container(const char* name) const {
    eng::GameObject* map = game ? game->stageobj.get() : nullptr;
    return map ? map->findChild(name) : nullptr;
}

void RunFixture::SetUp() {
    EngineFixture::SetUp();
    content::registerLayers();
    content::registerAllModules();
}

RunTestScene& RunFixture::openRun() {
    run = RunTestScene{};
    // The builder captures a pointer to the member, not to a local, so it stays valid after this
    // method returns.
    RunTestScene* r = &run;
    openScene("RunTest", [r](eng::Scene& s) {
        r->scene = &s;
        eng::GameObject* camObj = s.createObject("Main Camera");
        camObj->transform().setLocalPosition({0, 0, -10});
        r->camera = camObj->addComponent<eng::Camera>();
        eng::GameObject* rigObj = s.createObject("CM vcam1");
        r->rig = rigObj->addComponent<eng::VirtualCamera>();
        r->rig->setOutput(camObj);
        rigObj->addComponent<GameCameraController>();

        // Has to precede the two lookups below, which expect both managers to exist.
        content::sound::addAudioManagers(s);
        r->music = s.find("BGMAudioManager")->getComponent<BGMAudioManagerScript>();
        r->effects = s.find("SEAudioManager")->getComponent<SEAudioManagerScript>();

        r->game = s.createObject("MainGameController")->addComponent<MainGameController>();
        r->game->bgmaudio = r->music;
        r->game->seaudio = r->effects;
        r->game->maincamera = r->camera;
        for (int i = 0; i < GlobalController::STAGE_COUNT; ++i) {
            r->game->StageObject[size_t(i)] = testMap(i);
            r->game->StageBackgroundObject[size_t(i)] = testBackground();
        }
        // Comes last because it takes the controller and both sound players as inputs.
        r->display = content::buildRunDisplay(s, *r->game, r->music, r->effects);
    });
    frames(1);
    return run;
}

} // namespace test
