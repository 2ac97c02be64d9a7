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
#include "engine/render/TextMesh.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTween.h"
#include "game/home/BGMAudioManagerScript.h"
#include "game/home/SEAudioManagerScript.h"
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
#include "game/run/TextLayerController.h"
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
    camera->backgroundColor = eng::Color::hex(0x9FE0FF);

    eng::GameObject* rigObj = s.createObject("CM vcam1");
    rigObj->transform().setLocalPosition({t::kCameraOffsetX, t::kCameraOffsetY, t::kCameraDepth});
    eng::VirtualCameraSettings cs;
    cs.offset = {t::kCameraOffsetX, t::kCameraOffsetY};
    cs.damping = {t::kCameraDampingX, t::kCameraDampingY};
    cs.deadZone = {0, t::kCameraDeadZoneY};
    cs.impulseGain = t::kCameraImpulseGain;
    cs.maxShake = t::kCameraMaxShake;
    rig = rigObj->addComponent<eng::VirtualCamera>(cs);
    rig->setOutput(camObj);
    rigObj->addComponent<GameCameraController>();
    return camObj;
}

/// Sparkles of magical mode: born across the whole view and left behind in the world, so at the
/// mode's speed they stream past like wind.
void buildMagicalParticles(eng::Scene& s, eng::Camera* camera) {
    eng::GameObject* o = s.createObject("MagicalPowerParticle");
    eng::ParticleSettings ps;
    ps.looping = true;
    ps.playOnAwake = false;
    ps.space = eng::SimulationSpace::World;
    ps.rateOverTime = 90;
    ps.maxParticles = 220;
    ps.shape = eng::EmitShape::Box;
    ps.boxSize = {content::tuning::kCameraHalfHeight * 4.2f,
                  content::tuning::kCameraHalfHeight * 2.0f};
    ps.lifetime = {0.5f, 1.1f};
    ps.speed = {0.5f, 2.5f};
    ps.direction = 90;
    ps.spread = 60;
    ps.size = {0.18f, 0.42f};
    ps.rotation = {0, 360};
    ps.angularVelocity = {-180, 180};
    ps.startColor = eng::Color::hex(0xFFF1A0);
    ps.startColorAlt = eng::Color::hex(0xF3A8FF);
    ps.colorOverLifetime =
        eng::ColorGradient::between(eng::Color{1, 1, 1, 1}, eng::Color{1, 1, 1, 0});
    ps.stopFadeTime = 0.3f;
    eng::VectorArt star;
    star.name = "MagicalSparkle";
    eng::VectorShape sh;
    for (int i = 0; i < 8; ++i) {
        float a = eng::kPi * 0.5f + eng::kPi * float(i) / 4.0f;
        float r = i % 2 ? 0.16f : 0.5f;
        sh.points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    star.add(sh);
    ps.art = eng::Sprite::create(std::move(star));
    auto* system = o->addComponent<eng::ParticleSystem>(ps);
    system->setSortingLayerName(content::sorting::Effect);
    auto* c = o->addComponent<MagicalPowerParticleController>();
    c->maincamera = camera;
}

/// The hint of the first map: how play starts. Only a new run shows it.
void buildStartHint(eng::Scene& s) {
    eng::GameObject* o = s.createObject("StartHint");
    o->transform().setLocalPosition({9.0f, 4.0f, 0});
    auto* text = o->addComponent<eng::TextMesh>("２だんジャンプ ＋ アタックで\nスタート！");
    text->characterSize = 0.72f;
    auto* layer = o->addComponent<TextLayerController>();
    layer->LayerName = content::sorting::Front;
    layer->SortingOrder = 10;
}

void buildMainGame(eng::Scene& s) {
    eng::VirtualCamera* rig = nullptr;
    eng::Camera* camera = nullptr;
    buildCamera(s, rig, camera);

    s.createObject("TemporaryObject");
    content::sound::addAudioManagers(s);
    eng::GameObject* musicObj = s.find("BGMAudioManager");
    eng::GameObject* effectsObj = s.find("SEAudioManager");
    auto* music = musicObj ? musicObj->getComponent<BGMAudioManagerScript>() : nullptr;
    auto* effects = effectsObj ? effectsObj->getComponent<SEAudioManagerScript>() : nullptr;

    eng::GameObject* partyObj = s.createObject("PartyController");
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
    if (GC::nowgamemode != GC::MODE_GAME_STAGECLEAR) buildStartHint(s);

    auto* game = s.createObject("MainGameController")->addComponent<MainGameController>();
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
                          "Run scene: the space bar adds a random member (a debugging aid)");
}

} // namespace content

PARTYLINE_CONTENT_MODULE(MainGameScene, 500) {
    eng::SceneManager::registerScene("MainGame", buildMainGame);
}
