// Enemies and obstacles: a dynamic body with its rotation locked, the trigger box on the enemy
// layer that attacks, stomps and the party meet, solid feet on a child that stand on floors, a
// screen-shake source, the figure, and the shared EnemyController with the kind's numbers.
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/world/WorldLook.h"
#include "content/world/WorldTemplates.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/CameraImpulseSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/EnemyController.h"

#include <algorithm>
#include <array>
#include <string>

namespace content::world {
namespace {

namespace tw = content::tuning::world;
using E = EnemyController;

constexpr int kEnemyKinds = 18; // ENEMY_NAME, Obstacle included

// Size classes for the quests ("small monsters", "big monsters"); the living armour is neither
// and counts with the big ones.
constexpr E::SIZE kSizeClass[kEnemyKinds] = {
    E::SMALL,                   // Obstacle (unused: obstacles take theirs from their picture)
    E::SMALL, E::SMALL, E::BIG, // Slime, Goblin, Orge
    E::SMALL, E::BIG,           // RedCrab, Hippo
    E::BIG,   E::SMALL,         // StoneGolem, RedFlog
    E::BIG,   E::SMALL,         // Minotaur, SkeletonFighter
    E::SMALL, E::BIG,           // SnowJr, SnowMan
    E::SMALL, E::BIG,           // FireBall, FireGiant
    E::SMALL, E::BIG,           // Mandragora, OldBigTree
    E::OTHER, E::BIG,           // ArmorGhost, KingdomKnight
};

const char* kEnemyNames[kEnemyKinds] = {"Obstacle",   "Slime",           "Goblin",     "Orge",
                                        "RedCrab",    "Hippo",           "StoneGolem", "RedFlog",
                                        "Minotaur",   "SkeletonFighter", "SnowJr",     "SnowMan",
                                        "FireBall",   "FireGiant",       "Mandragora", "OldBigTree",
                                        "ArmorGhost", "KingdomKnight"};

// What walks each map (the map the quests about the kind send the run to).
constexpr int kStageEnemies[kStageCount][3] = {
    {E::Slime, E::Goblin, E::Orge},     {E::RedCrab, E::Hippo, -1},
    {E::StoneGolem, E::RedFlog, -1},    {E::Minotaur, E::SkeletonFighter, -1},
    {E::SnowJr, E::SnowMan, -1},        {E::FireBall, E::FireGiant, -1},
    {E::Mandragora, E::OldBigTree, -1}, {E::ArmorGhost, E::KingdomKnight, -1}};

// The body common to enemies and obstacles, around the figure `look` added.
// Sizes are in the figure's own units: the object's scale makes them the kind's size.
void buildBody(eng::GameObject& root, const look::Figure& figure, float mass, bool big) {
    eng::Rigidbody2DDef d;
    d.mass = mass;
    d.freezeRotation = true;
    root.addComponent<eng::Rigidbody2D>(d);
    root.addComponent<eng::BoxCollider2D>(figure.body, eng::Vec2{0, figure.body.y / 2})
        ->setTrigger(true);
    eng::GameObject* feet = root.scene()->createObject("Feet", &root);
    feet->setLayer(layer::EnemyFoot);
    const float footHeight = 0.2f;
    feet->addComponent<eng::BoxCollider2D>(eng::Vec2{figure.body.x * 0.6f, footHeight},
                                           eng::Vec2{0, footHeight / 2});
    eng::ImpulseShape shake;
    shake.amplitude = big ? tw::kBigShakeAmplitude : tw::kSmallShakeAmplitude;
    shake.duration = tw::kShakeDuration;
    root.addComponent<eng::CameraImpulseSource>(shake);
}

void buildEnemy(eng::GameObject& root, int kind) {
    root.setTag(tag::Enemy);
    root.setLayer(layer::Enemy);
    const look::Figure figure = look::enemy(root, kind);
    const bool big = kSizeClass[kind] != E::SMALL;
    buildBody(root, figure, big ? tw::kBigEnemyMass : tw::kSmallEnemyMass, big);
    auto* ec = root.addComponent<E>();
    ec->blockLayer = eng::Layers::mask({layer::Floor});
    ec->movespeed = tw::kEnemySpeed[kind];
    ec->enemyname = E::ENEMY_NAME(kind);
    ec->enemysize = kSizeClass[kind];
}

void buildObstacle(eng::GameObject& root, int stage, int index) {
    root.setTag(tag::Obstacle);
    root.setLayer(layer::Enemy);
    const look::Figure figure = look::obstacle(root, stage, index);
    const bool big = figure.height > 2.2f;
    buildBody(root, figure, tw::kObstacleMass, big);
    auto* ec = root.addComponent<E>();
    ec->blockLayer = eng::Layers::mask({layer::Floor});
    ec->movespeed = tw::kObstacleSpeed[stage][index];
    ec->enemyname = E::Obstacle;
    ec->enemysize = big ? E::BIG : E::SMALL;
}

} // namespace

const char* enemyName(int kind) {
    return kind >= 0 && kind < kEnemyKinds ? kEnemyNames[kind] : "?";
}

const int* stageEnemies(int stage, int* count) {
    if (stage < 0 || stage >= kStageCount) {
        if (count) *count = 0;
        return nullptr;
    }
    const int* list = kStageEnemies[stage];
    if (count) *count = list[2] < 0 ? 2 : 3;
    return list;
}

const eng::Template* enemyTemplate(int kind) {
    static const auto templates = [] {
        std::array<eng::Template, kEnemyKinds> t;
        for (int k = 1; k < kEnemyKinds; ++k)
            t[size_t(k)] = {std::string("World_Enemy_") + kEnemyNames[k],
                            [k](eng::GameObject& root) { buildEnemy(root, k); }};
        return t;
    }();
    if (kind < 1 || kind >= kEnemyKinds) return nullptr;
    return &templates[size_t(kind)];
}

int obstacleCount(int stage) {
    if (stage < 0 || stage >= kStageCount) return 0;
    return std::min(look::obstacleCount(stage), kMaxObstaclesPerStage);
}

const eng::Template* obstacleTemplate(int stage, int index) {
    static const auto templates = [] {
        std::array<std::array<eng::Template, kMaxObstaclesPerStage>, kStageCount> t;
        for (int s = 0; s < kStageCount; ++s)
            for (int i = 0; i < kMaxObstaclesPerStage; ++i)
                t[size_t(s)][size_t(i)] = {
                    std::string("World_Obstacle_") + stageName(s) + "_" + std::to_string(i + 1),
                    [s, i](eng::GameObject& root) { buildObstacle(root, s, i); }};
        return t;
    }();
    if (stage < 0 || stage >= kStageCount || index < 0 || index >= obstacleCount(stage))
        return nullptr;
    return &templates[size_t(stage)][size_t(index)];
}

} // namespace content::world
