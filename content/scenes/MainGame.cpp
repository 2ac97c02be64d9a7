// The run scene "MainGame", loaded once per map: the camera and its rig, the party, the sound
// players, the object pool of hit effects, the magical flash and particles, the heads-up display
// with the pause panel, and the run controller with the eight maps and backgrounds. Everything a
// component refers to is wired here; templates of other parts are found by name.
#include "content/scenes/MainGame.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/autoplay/Autopilot.h"
#include "content/sound/SoundBank.h"
#include "content/ui/HudArt.h"
#include "content/ui/RunHud.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTween.h"
#include "game/party/DebugAddChara.h"
#include "game/party/PartyController.h"
#include "game/run/GameCameraController.h"
#include "game/run/GamePlayButtonController.h"
#include "game/run/GamePlayUIController.h"
#include "game/run/MagicalPowerFlashController.h"
#include "game/run/MagicalPowerParticleController.h"
#include "game/run/MainGameController.h"
#include "game/run/MainGameSettingPanelController.h"
#include "game/run/MapNameTextController.h"
#include "game/run/MileageTextController.h"
#include "game/run/PauseButtonController.h"
#include "game/run/RunCapsuleRecorder.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GameText.h"
#include "game/state/GlobalController.h"
#include "game/world/ObjectPoolController.h"

#include <cmath>
#include <string>

namespace {

using GC = GlobalController;

/// Template names of the other parts, by character and map number.
constexpr const char* kCharacterNames[] = {
    "Tessaly",  "Quillon",  "Dravina", "Bellamor", "Ostrelle", "Vesperin",
    "Tamsoria", "Gwenolde", "Ixarra",  "Corvaine", "Hestrel",  "Lumenor",
    "Galvessa", "Zephrine", "Wistara", "Drumorah", "Selvarin", "Nimbrett"};
constexpr const char* kStageNames[] = {"Meadow", "Swamp",   "Cave",   "Desert",
                                       "Snow",   "Volcano", "Forest", "Catsle"};
static_assert(std::size(kStageNames) == GC::STAGE_COUNT);

eng::GameObject* buildCamera(eng::Scene& s, eng::VirtualCamera*& rig, eng::Camera*& camera) {
    namespace t = content::tuning;
    eng::GameObject* camObj = s.createObject("Main Camera");
    camObj->transform().setLocalPosition({t::kCameraOffsetX, t::kCameraOffsetY, t::kCameraDepth});
    camera = camObj->addComponent<eng::Camera>();
    camera->orthographicSize = t::kCameraHalfHeight;
    // A portrait or square window sees the landscape frame's whole width (the leader keeps its
    // place and its view ahead) and more above and below it.
    camera->minAspect = t::kCameraMinAspect;
    camera->backgroundColor = eng::Color::hex(0x9FE0FF);

    eng::GameObject* rigObj = s.createObject("CM vcam1");
    rigObj->transform().setLocalPosition({t::kCameraOffsetX, t::kCameraOffsetY, t::kCameraDepth});
    eng::VirtualCameraSettings cs;
    cs.offset = {t::kCameraOffsetX, t::kCameraOffsetY};
    cs.damping = {t::kCameraDampingX, t::kCameraDampingY};
    cs.deadZone = {0, t::kCameraDeadZoneY};
    cs.impulseGain = t::kCameraImpulseGain;
    cs.maxShake = t::kCameraMaxShake;
    cs.viewHalfHeight = t::kCameraHalfHeight;
    cs.topMargin = t::kCameraHudBand;
    cs.objectTop = t::kCameraPartyTop;
    cs.maxGroupRaise = t::kCameraMaxPartyRaise;
    rig = rigObj->addComponent<eng::VirtualCamera>(cs);
    rig->setOutput(camObj);
    rigObj->addComponent<GameCameraController>();
    return camObj;
}

/// The picture of one sparkle: a four-pointed glint, one unit across.
eng::SpriteRef sparkleArt() {
    eng::VectorArt star;
    star.name = "MagicalSparkle";
    eng::VectorShape sh;
    for (int i = 0; i < 8; ++i) {
        float a = eng::kPi * 0.5f + eng::kPi * float(i) / 4.0f;
        float r = i % 2 ? 0.13f : 0.5f;
        sh.points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    star.add(sh);
    return eng::Sprite::create(std::move(star));
}

/// Magical mode's particles: golden and pink glints born across the whole view, with soft glows
/// behind them. They stay where they are born in the world, so at the mode's speed they stream
/// past like wind.
void buildMagicalParticles(eng::Scene& s, eng::Camera* camera) {
    const float h = content::tuning::kCameraHalfHeight;
    eng::ParticleSettings glints;
    glints.looping = true;
    glints.playOnAwake = false;
    glints.space = eng::SimulationSpace::World;
    glints.rateOverTime = 80;
    glints.maxParticles = 240;
    glints.shape = eng::EmitShape::Box;
    glints.boxSize = {h * 4.2f, h * 2.0f};
    glints.lifetime = {0.6f, 1.2f};
    glints.speed = {0.5f, 2.0f};
    glints.direction = 90;
    glints.spread = 80;
    glints.size = {0.35f, 0.95f};
    glints.rotation = {0, 90};
    glints.angularVelocity = {-120, 120};
    glints.startColor = eng::Color::hex(0xFFF1A0);
    glints.startColorAlt = eng::Color::hex(0xFF9BE6);
    glints.colorOverLifetime =
        eng::ColorGradient::between(eng::Color{1, 1, 1, 1}, eng::Color{1, 1, 1, 0});
    glints.stopFadeTime = 0.3f;
    glints.art = sparkleArt();

    eng::ParticleSettings glow = glints;
    glow.rateOverTime = 22;
    glow.maxParticles = 60;
    glow.size = {1.6f, 3.2f};
    glow.speed = {0.2f, 0.8f};
    glow.startColor = eng::Color{1.0f, 0.92f, 0.6f, 0.35f};
    glow.startColorAlt = eng::Color{0.85f, 0.6f, 1.0f, 0.3f};
    glow.art = nullptr; // soft round spots

    eng::GameObject* o = s.createObject("MagicalPowerParticle");
    o->addComponent<eng::ParticleSystem>(glints)->setSortingLayerName(content::sorting::Effect);
    // Played and stopped with the glints: the system acts on its children's systems too.
    eng::GameObject* back = s.createObject("MagicalPowerGlow", o);
    auto* backSystem = back->addComponent<eng::ParticleSystem>(glow);
    backSystem->setSortingLayerName(content::sorting::Effect);
    backSystem->setSortingOrder(-1);
    auto* c = o->addComponent<MagicalPowerParticleController>();
    c->maincamera = camera;
}

void buildMainGame(eng::Scene& s) {
    eng::VirtualCamera* rig = nullptr;
    eng::Camera* camera = nullptr;
    buildCamera(s, rig, camera);

    s.createObject("TemporaryObject");
    content::sound::addAudioManagers(s);
    eng::GameObject* musicObj = s.find(content::object::BGMAudioManager);
    eng::GameObject* effectsObj = s.find(content::object::SEAudioManager);
    auto* music = musicObj ? musicObj->getComponent<BGMAudioManagerScript>() : nullptr;
    auto* effects = effectsObj ? effectsObj->getComponent<SEAudioManagerScript>() : nullptr;

    eng::GameObject* partyObj = s.createObject(content::object::PartyController);
    partyObj->transform().setLocalPosition({0, content::tuning::kPartySpawnHeight, 0});
    auto* party = partyObj->addComponent<PartyController>();
    for (const char* name : kCharacterNames)
        party->playercharacter.push_back(eng::Resources::load(std::string("Character_") + name));
    party->vcamera = rig;

    auto* pool = s.createObject("ObjectPool")->addComponent<ObjectPoolController>();
    pool->objects = {eng::Resources::load("hit - blue 1"), eng::Resources::load("hit - pink 1")};

    buildMagicalParticles(s, camera);
    if (eng::Settings::getBool(content::kDebugAddCharaSetting)) {
        auto* debug = s.createObject("DebugAddChara")->addComponent<DebugAddChara>();
        debug->partycontroller = party;
    }

    auto* game =
        s.createObject(content::object::MainGameController)->addComponent<MainGameController>();
    game->bgmaudio = music;
    game->seaudio = effects;
    game->maincamera = camera;
    for (int i = 0; i < GC::STAGE_COUNT; ++i) {
        game->StageObject[size_t(i)] = eng::Resources::load(std::string("Stage_") + kStageNames[i]);
        game->StageBackgroundObject[size_t(i)] =
            eng::Resources::load(std::string("StageBackground_") + kStageNames[i]);
    }
    content::RunDisplay display = content::buildRunDisplay(s, *game, music, effects);
    // The play buttons are the party's inputs too.
    eng::Ref<PartyController> p = party;
    display.hud.jumpButton->addListener([p] {
        if (PartyController* pc = p.get()) pc->pushJumpButton();
    });
    display.hud.attackButton->addListener([p] {
        if (PartyController* pc = p.get()) pc->pushAttackButton();
    });

    if (content::autoplay::enabled()) content::autoplay::addTo(s);
}

} // namespace

namespace content {

void defineMainGameSettings() {
    eng::Settings::define(kDebugAddCharaSetting, false,
                          "Run scene: the C key adds a random member (a debugging aid)");
}

} // namespace content

PARTYLINE_CONTENT_MODULE(MainGameScene, 500) {
    eng::SceneManager::registerScene("MainGame", [](eng::Scene& s) {
        // Before anything of the scene draws on the random source: a new run gets its own.
        RunCapsuleRecorder::beginRunScene();
        buildMainGame(s);
        gametext::localizeScene(s);
    });
}
