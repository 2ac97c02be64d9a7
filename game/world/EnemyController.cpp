#include "game/world/EnemyController.h"
#include "game/Names.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraImpulseSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "game/world/WorldLookup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Opacity lost per second of game time once knocked out: invisible after 2.5 s, half a second
// before the object is removed.
constexpr float kFadePerSecond = 0.4f;
constexpr float kRemoveAfter = 3.0f;

// The knocked-out look and physics apply to the whole figure: its solid feet stop standing on
// floors too, so it tumbles out of the world instead of lying in the party's way.
void setLayerRecursively(eng::GameObject& obj, int layer) {
    obj.setLayer(layer);
    for (auto& child : obj.children())
        setLayerRecursively(*child, layer);
}

} // namespace

void EnemyController::awake() {
    StageObjectParentController::awake();
    eng::GameObject& self = gameObject();
    rb = self.getComponent<eng::Rigidbody2D>();
    box = self.getComponent<eng::BoxCollider2D>();
    cis = self.getComponent<eng::CameraImpulseSource>();
    sa = self.getComponent<eng::SkeletonAnimation>();
    sr = self.getComponent<eng::SpriteRenderer>();
    if (!rb)
        eng::Log::error("EnemyController '" + self.name() +
                        "': no physics body; it neither walks nor falls");
    if (eng::GameObject* player = eng::GameObject::find(names::object::SEAudioManager))
        seaudio = player->getComponent<SEAudioManagerScript>();
    if (!seaudio)
        eng::Log::warning("EnemyController '" + self.name() +
                          "': no SEAudioManager in the scene; knock-outs stay silent");
    if (!sa && !sr)
        eng::Log::error("EnemyController '" + self.name() +
                        "': neither a skeleton nor a sprite; it cannot fade when knocked out");
    direction = LEFT;
}

void EnemyController::update() {
    // Only a walker that can still turn needs to know what is under its front: the probe is the
    // dearest part of an enemy's frame, and a knocked-out enemy or an obstacle would ignore it.
    if (canTurn() && !isGround()) changeDirection();
    setTransparent();
    checkDestroyDistance();
}

void EnemyController::fixedUpdate() {
    setMoving();
}

void EnemyController::onTriggerEnter(eng::GameObject& other) {
    if (gameObject().compareTag(names::tag::UnTouchObject)) return;
    const eng::Vec3 m = eng::Vec3::lerp(transform().position(), other.transform().position(), 0.5f);
    if (other.compareTag(names::tag::TramplingCollider))
        damage(DAMAGE_TRAMPLING, m);
    else if (other.compareTag(names::tag::AttackCollider))
        damage(DAMAGE_ATTACK, m);
}

bool EnemyController::isGround() {
    eng::Scene* scene = gameObject().scene();
    if (!scene) return true;
    const eng::Transform& t = transform();
    const eng::Vec3 p = t.position();
    const eng::Vec2 r = t.right();
    const eng::Vec2 u = t.up();
    const eng::Vec3 s = t.localScale();
    // Half a scale unit ahead in the facing direction (sx is negative when facing left), then
    // two scale units straight down along the object's up axis.
    const eng::Vec2 a{p.x + r.x * 0.5f * s.x, p.y + r.y * 0.5f * s.x};
    const eng::Vec2 b{a.x - 2 * u.x * s.y, a.y - 2 * u.y * s.y};
    return scene->physics().linecastMeets(a, b, blockLayer);
}

bool EnemyController::canTurn() const {
    return !gameObject().compareTag(names::tag::UnTouchObject) &&
           !gameObject().compareTag(names::tag::Obstacle);
}

void EnemyController::changeDirection() {
    if (!canTurn()) return;
    direction = direction == LEFT ? RIGHT : LEFT;
}

void EnemyController::setMoving() {
    if (gameObject().compareTag(names::tag::UnTouchObject)) return;
    eng::Transform& t = transform();
    eng::Vec3 scale = t.localScale();
    const float s = std::fabs(scale.x);
    const float sign = direction == LEFT ? -1.0f : 1.0f;
    if (scale.x != sign * s) {
        scale.x = sign * s;
        t.setLocalScale(scale);
    }
    if (rb) rb->setVelocity({sign * movespeed, rb->velocity().y});
}

void EnemyController::setTransparent() {
    if (!gameObject().compareTag(names::tag::UnTouchObject)) return;
    const float fade = kFadePerSecond * eng::Time::deltaTime();
    if (sa) {
        const float alpha = sa->alpha();
        if (alpha != 0) sa->setAlpha(std::max(0.0f, alpha - fade));
    } else if (sr) {
        sr->color.a = std::max(0.0f, sr->color.a - fade);
    }
}

void EnemyController::damage(int pattern, eng::Vec3 effectpos) {
    GlobalController::nowcombo += 1;
    GlobalController::nowknockout += 1;
    eng::Log::info("bestcombo:" + std::to_string(GlobalController::bestcombo) +
                   ": combo:" + std::to_string(GlobalController::nowcombo) +
                   ": knockout:" + std::to_string(GlobalController::nowknockout));
    setPointStar();

    eng::GameObject& self = gameObject();
    const char* effect = nullptr;
    if (pattern == DAMAGE_TRAMPLING) {
        self.setTag(names::tag::UnTouchObject);
        setLayerRecursively(self, eng::Layers::layer(names::layer::UnTouchObject));
        // Flung to the right and up, squashed.
        const float x = eng::Random::range(7.0f, 13.0f);
        const float y = eng::Random::range(7.0f, 13.0f);
        if (rb) rb->addForce({x, y}, eng::ForceMode::Impulse);
        eng::Vec3 scale = transform().localScale();
        scale.y *= 0.5f;
        transform().setLocalScale(scale);
        effect = "hit - pink 1";
    } else if (pattern == DAMAGE_ATTACK) {
        self.setTag(names::tag::UnTouchObject);
        setLayerRecursively(self, eng::Layers::layer(names::layer::UnTouchObject));
        // Knocked up and spinning clockwise, with a little shake of the screen.
        if (rb) {
            rb->setFreezeRotation(false);
            rb->addTorque(-90, eng::ForceMode::Force);
            rb->addForce({eng::Random::range(1.0f, 3.0f), 25}, eng::ForceMode::Impulse);
        }
        if (cis) cis->generateImpulse(transform().position(), {1, 1, 0});
        effect = "hit - blue 1";
    }
    if (effect) {
        if (const eng::Template* tmpl = eng::Resources::load(effect))
            eng::instantiate(tmpl, effectpos);
        invoke(&EnemyController::destroyObject, kRemoveAfter);
    }

    // Only a run in play sounds the hit: knock-outs during the stage clear or after the game is
    // over count, silently.
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_PLAYING && seaudio) {
        const auto& clips = seaudio->se_damage;
        if (size_t(SEAudioManagerScript::DAMAGE4) < clips.size())
            seaudio->playSE(clips[size_t(SEAudioManagerScript::DAMAGE4)]);
    }

    checkQuestEnemyCount(pattern);
}

void EnemyController::setPointStar() {
    if (!gameObject().compareTag(names::tag::Enemy)) return;
    pointstarpos = transform().position();
    const eng::Template* star = eng::Resources::load("PointStar");
    if (!star) return;
    eng::GameObject* stars = WorldLookup::findContainer(gameObject(), "PointStar", typeName());
    const int count = std::min(GlobalController::nowcombo / 10 + 1, MAX_APPEAR_POINTSTAR) +
                      eng::Random::range(0, 2);
    for (int i = 0; i < count; ++i) {
        const float j = float(eng::Random::range(-1, 1));
        // Without the container the stars still drop (at the scene's root) rather than be lost.
        eng::instantiate(star, {pointstarpos.x + j, pointstarpos.y + 1, pointstarpos.z}, 0, stars);
    }
}

void EnemyController::checkQuestEnemyCount(int pattern) {
    auto& progress = GlobalController::questprogress;
    progress[GlobalController::ENEMY_ALL] += 1;
    if (pattern == DAMAGE_TRAMPLING) progress[GlobalController::ENEMY_TRAMPLING] += 1;
    if (enemysize == SMALL)
        progress[GlobalController::ENEMY_SIZE_SMALL] += 1;
    else
        progress[GlobalController::ENEMY_SIZE_BIG] += 1;
    const int kind = GlobalController::ENEMY_OBSTACLE + int(enemyname);
    if (kind >= 0 && kind < GlobalController::QUEST_NUMBER_COUNT) progress[size_t(kind)] += 1;
}

void EnemyController::destroyObject() {
    eng::GameObject::destroy(&gameObject());
}
