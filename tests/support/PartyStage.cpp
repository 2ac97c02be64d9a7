/*
 * Builds a small stage in code (camera, sound managers, one floor and the party) and gives tests
 * the means to add to it, press keys and read the outcome. SetUp prepares content and game state,
 * openStage registers and loads the scene, and the other helpers then find their objects by name
 * in the active scene, so they need a stage to be open. Results are read from the scene's objects
 * and from the engine's record of played sounds.
 */
#include "support/PartyStage.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/characters/CharacterTemplates.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "game/world/EnemyController.h"

namespace test {

namespace {

void buildStage(eng::Scene& s, const PartyStageOptions& o) {
    eng::GameObject* cam = s.createObject("Main Camera");
    cam->transform().setPosition({0, 3, -10});
    cam->addComponent<eng::Camera>()->orthographicSize = 7;
    eng::GameObject* rig = s.createObject("CM vcam1");
    auto* vcam = rig->addComponent<eng::VirtualCamera>();
    vcam->settings().offset = {6, 2};
    vcam->setOutput(cam);

    s.createObject("TemporaryObject");
    content::sound::addAudioManagers(s);

    eng::GameObject* stage = s.createObject("Stage");
    // addFloor and addEnemy look up containers among these by name, so the names must stay in
    // step.
    for (const char* c : {"Floor", "Enemy", "Obstacle", "FriendCrystal", "PointStar"})
        s.createObject(c, stage);
    eng::GameObject* floor = s.createObject("StartFloor", stage->findChild("Floor"));
    floor->setTag(content::tag::Floor);
    floor->setLayer(content::layer::Floor);
    // The box is placed by its centre: with edges -10 and 30, w is 40 and the centre x is 10. At y
    // -2 and 4 high, its top lies at y 0, just below the party's start at 0.5.
    float w = o.floorRight - o.floorLeft;
    floor->transform().setPosition({o.floorLeft + w * 0.5f, -2, 0});
    floor->addComponent<eng::BoxCollider2D>(eng::Vec2{w, 4});

    // Runs before the party exists, so `extra` can add objects but cannot find the
    // PartyController.
    if (o.extra) o.extra(s);

    // Set before the controller is created, so the choice is in place whenever the controller
    // reads it.
    GlobalController::selectedplayerid = o.selected;
    eng::GameObject* partyObj = s.createObject("PartyController");
    partyObj->transform().setPosition({0, 0.5f, 0});
    auto* party = partyObj->addComponent<PartyController>();
    // Pushed in index order, so that a template's place in the list follows its character index.
    for (int i = 0; i < content::characters::kCharacterCount; ++i)
        party->playercharacter.push_back(content::characters::characterTemplate(i));
    party->vcamera = vcam;
}

} // namespace

void registerPartyStage(const std::string& name, PartyStageOptions options) {
    // The lambda keeps its own copy of the options, so the scene can be built again after the
    // caller's are gone.
    eng::SceneManager::registerScene(name, [options](eng::Scene& s) { buildStage(s, options); });
}

void prepareGameContent() {
    content::registerLayers();
    content::registerAllModules();
    // The constant is a magnitude; the minus sign makes it pull down, as y points up.
    eng::PhysicsWorld::setDefaultGravity({0, -content::tuning::kGravity});
}

void PartyFixture::SetUp() {
    EngineFixture::SetUp();
    prepareGameContent();
    eng::Audio::clearPlayed();
    // Initialize comes before the levels and the mode below, so it cannot overwrite them.
    GlobalController::Initialize();
    for (int i : {0, 18, 19})
        GlobalController::characterlevel[size_t(i)] = 1;
    GlobalController::nowgamemode = GlobalController::MODE_GAME_PREPARE;
}

eng::Scene& PartyFixture::openStage(PartyStageOptions options) {
    registerPartyStage("PartyStage", std::move(options));
    eng::SceneManager::loadNow("PartyStage");
    return scene();
}

eng::Scene& PartyFixture::scene() const {
    return *eng::SceneManager::activeScene();
}

PartyController& PartyFixture::party() const {
    return *scene().find("PartyController")->getComponent<PartyController>();
}

PlayerControllerParent& PartyFixture::member(int slot) const {
    PartyController& p = party();
    // A negative slot means the last member: with three players, nowplayercnt - 1 gives slot 2.
    PlayerControllerParent* m = p.member(slot < 0 ? p.nowplayercnt - 1 : slot);
    EXPECT_NE(m, nullptr) << "no character in slot " << slot;
    return *m;
}

eng::GameObject& PartyFixture::temporaryObject() const {
    return *scene().find("TemporaryObject");
}

eng::GameObject& PartyFixture::addFloor(float left, float right, float top, float thickness) {
    eng::GameObject* floor =
        scene().createObject("Floor", scene().find("Stage")->findChild("Floor"));
    floor->setTag(content::tag::Floor);
    floor->setLayer(content::layer::Floor);
    // `top` is the surface to stand on, so the centre lies half a thickness below it: left 10,
    // right 20, top 3 and thickness 1 give a 10 by 1 box centred at (15, 2.5).
    floor->transform().setPosition({(left + right) * 0.5f, top - thickness * 0.5f, 0});
    floor->addComponent<eng::BoxCollider2D>(eng::Vec2{right - left, thickness});
    return *floor;
}

EnemyController& PartyFixture::addEnemy(eng::Vec3 feet, const char* tag, bool gravity,
                                        float height) {
    // The tag is turned into a std::string because comparing two char pointers would compare
    // addresses, not text.
    eng::GameObject* container =
        scene().find("Stage")->findChild(std::string(tag) == "Obstacle" ? "Obstacle" : "Enemy");
    eng::GameObject* e = scene().createObject(tag, container);
    e->setTag(tag);
    e->setLayer(content::layer::Enemy);
    e->transform().setPosition(feet);
    eng::Rigidbody2DDef d;
    d.mass = 2;
    d.freezeRotation = true;
    d.gravityScale = gravity ? 1.0f : 0.0f;
    e->addComponent<eng::Rigidbody2D>(d);
    // The object's origin is at its feet, so the box is shifted up by half its height: a height of
    // 2 covers y 0 to 2 above `feet`. As a trigger it reports contact without pushing back.
    e->addComponent<eng::BoxCollider2D>(eng::Vec2{1.2f, height}, eng::Vec2{0, height * 0.5f})
        ->setTrigger(true);
    e->addComponent<eng::SpriteRenderer>();
    // Unlike the body, the foot stays a solid collider on a layer of its own, covering the lowest
    // 0.2 above the feet.
    eng::GameObject* foot = scene().createObject("Foot", e);
    foot->setLayer(content::layer::EnemyFoot);
    foot->addComponent<eng::BoxCollider2D>(eng::Vec2{1.0f, 0.2f}, eng::Vec2{0, 0.1f});
    return *e->addComponent<EnemyController>();
}

eng::GameObject& PartyFixture::addMarker(eng::Vec3 centre, const char* tag, eng::Vec2 size) {
    eng::GameObject* m = scene().createObject(tag);
    m->setTag(tag);
    m->setLayer(content::layer::PickUp);
    m->transform().setPosition(centre);
    // A marker is placed by its centre, not its feet, and is a trigger, so characters pass through
    // it.
    m->addComponent<eng::BoxCollider2D>(size)->setTrigger(true);
    return *m;
}

void PartyFixture::pressJump() {
    // The key is only queued here; the one frame that follows lets the game take it in. Effects
    // that need longer call for runUntil.
    app().queueKey(eng::Key::N);
    frames(1);
}

void PartyFixture::pressAttack() {
    app().queueKey(eng::Key::M);
    frames(1);
}

bool PartyFixture::runUntil(const std::function<bool()>& done, int maxFrames) {
    // Checks before each frame and after the last, and does not sleep, so it suits conditions that
    // depend on game time alone.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frames(1);
    }
    return done();
}

std::vector<eng::GameObject*> PartyFixture::launched() const {
    std::vector<eng::GameObject*> out;
    // Destroyed objects can still be listed as children, so they are filtered out. The pointers
    // are borrowed from the scene and should not be kept across frames that may destroy the
    // objects.
    for (auto& c : temporaryObject().children())
        if (!c->isDestroyed()) out.push_back(c.get());
    return out;
}

std::vector<std::string> PartyFixture::effectsPlayed() const {
    std::vector<std::string> out;
    // Keeps the recorded order and any repeats, and takes only plays from the effects manager, so
    // music and other sources do not show up.
    for (const eng::AudioEvent& e : eng::Audio::played())
        if (e.type == eng::AudioEvent::Type::Play && e.source == "SEAudioManager")
            out.push_back(e.clip);
    return out;
}

std::string PartyFixture::effectName(int type) {
    const eng::AudioClip* c = content::sound::SoundBank::get().se(type);
    // An unknown type gives an empty name; otherwise the name can be compared with the entries of
    // effectsPlayed.
    return c ? c->name() : std::string();
}

std::string PartyFixture::damageName(int type) {
    const eng::AudioClip* c = content::sound::SoundBank::get().seDamage(type);
    return c ? c->name() : std::string();
}

} // namespace test
