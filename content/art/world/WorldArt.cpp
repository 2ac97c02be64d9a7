// The public face of the world art: checks the numbers it is given, builds each picture once
// (WorldArtBuild.h) and hands out the shared copy.
#include "content/art/world/WorldArt.h"

#include "content/art/world/EnemyKinds.h"
#include "content/art/world/StagePalette.h"
#include "content/art/world/WorldArtBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace content::art::world {

// Looks the builder up by number and runs it, making a new figure per call. `enemy` must be 1 to
// kEnemyKindCount: entry 0 is null and must not be called. When the count grows, add the new
// builder at its own index, since entries left out of the table become null without a compile
// error.
EnemyArt build::enemy(int enemy) {
    using namespace enemies;
    using Maker = EnemyArt (*)();
    // In EnemyController::ENEMY_NAME order; 0 (Obstacle) has no figure.
    static constexpr Maker kMakers[kEnemyKindCount + 1] = {
        nullptr,    slime,      goblin,          orge,         redCrab, hippo,    stoneGolem,
        redFlog,    minotaur,   skeletonFighter, snowJr,       snowMan, fireBall, fireGiant,
        mandragora, oldBigTree, armorGhost,      kingdomKnight};
    return kMakers[enemy]();
}

namespace {

/// `value` when it lies in [lo, hi]; otherwise `lo`, with an error naming what was asked for.
int checked(const char* what, int value, int lo, int hi) {
    // Both ends are allowed. A map number of 9 with the range 0..7 logs the error and returns 0,
    // and so does -1.
    if (value >= lo && value <= hi) return value;
    eng::Log::error(std::string("world art: ") + what + " " + std::to_string(value) +
                    " is out of range " + std::to_string(lo) + ".." + std::to_string(hi) +
                    "; drawing " + std::to_string(lo) + " instead");
    return lo;
}

int checkedStage(int stage) {
    return checked("map", stage, 0, kStageCount - 1);
}

/// Builds every mesh a sprite or skeleton will draw, so that the first frame does not.
void buildMeshes(const eng::SpriteRef& sprite) {
    // An empty reference is skipped, so callers can pass art that may be unset. The returned mesh
    // is not needed here; the call is made for the building it causes.
    if (sprite) sprite->mesh();
}
void buildMeshes(const eng::SkeletonData& data) {
    for (size_t slot = 0; slot < data.slots().size(); ++slot)
        for (const eng::AttachmentData& a : data.attachments(int(slot)))
            buildMeshes(a.sprite);
}

// Expects a checked number, since it indexes the array directly. The array is static and a filled
// slot is not replaced, so the returned reference stays valid for later callers.
const EnemyArt& enemyEntry(int enemy) {
    static std::array<std::optional<EnemyArt>, kEnemyKindCount + 1> cache;
    std::optional<EnemyArt>& slot = cache[size_t(enemy)];
    if (!slot) slot = build::enemy(enemy);
    return *slot;
}

} // namespace

eng::SpriteRef floorSegment(int stage, int kind, float width, float height) {
    // The arguments are corrected before the key is made, so a bad number shares the cached
    // picture of the entry that replaces it.
    stage = checkedStage(stage);
    kind = checked("floor kind", kind, 0, kFloorKindCount - 1);
    // The size test is written as a negated "large enough" because comparisons with NaN are false,
    // so NaN is rejected here too; isfinite then catches infinity. One bad side replaces both: 0.4
    // x 3 becomes 12 x 3.
    if (!(width >= 1.0f && height >= 0.5f) || !std::isfinite(width) || !std::isfinite(height)) {
        eng::Log::error("world art: floor size " + std::to_string(width) + " x " +
                        std::to_string(height) + " is too small; drawing 12 x 3 instead");
        width = 12;
        height = 3;
    }
    // Sizes come from templates, so a handful of distinct ones; keyed to a hundredth of a unit.
    using Key = std::tuple<int, int, long, long>;
    static std::map<Key, eng::SpriteRef> cache;
    // Widths 12 and 12.004 both give 1200 and share one picture, drawn at the exact size of
    // whichever was asked for first.
    Key key{stage, kind, std::lround(width * 100), std::lround(height * 100)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    eng::SpriteRef s = eng::Sprite::create(build::floorSegment(stage, kind, width, height));
    cache.emplace(key, s);
    return s;
}

eng::SpriteRef floorJoint(int stage, float height) {
    stage = checkedStage(stage);
    static std::map<std::pair<int, long>, eng::SpriteRef> cache;
    // The key has no floor kind: one seam per map and height serves all kinds of block.
    std::pair<int, long> key{stage, std::lround(height * 100)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    eng::SpriteRef s = eng::Sprite::create(build::floorJoint(stage, height));
    cache.emplace(key, s);
    return s;
}

eng::SpriteRef goalGate(int stage) {
    stage = checkedStage(stage);
    static std::array<eng::SpriteRef, kStageCount> cache;
    if (!cache[size_t(stage)]) cache[size_t(stage)] = eng::Sprite::create(build::goalGate(stage));
    return cache[size_t(stage)];
}

eng::SpriteRef backgroundSheet(int stage, int layer, int sheetIndex) {
    stage = checkedStage(stage);
    layer = checked("background layer", layer, 0, kBackgroundLayerCount - 1);
    // The layer has to be corrected first, because it picks the sheet count that limits this
    // index.
    sheetIndex = checked("background sheet", sheetIndex, 0, kSheetsPerLayer[layer] - 1);
    // The innermost 3 is the largest count in kSheetsPerLayer and must grow with it. Layers 0 and
    // 1 have two sheets, so their third slot stays empty.
    static std::array<std::array<std::array<eng::SpriteRef, 3>, kBackgroundLayerCount>, kStageCount>
        cache;
    eng::SpriteRef& s = cache[size_t(stage)][size_t(layer)][size_t(sheetIndex)];
    if (!s) s = eng::Sprite::create(build::backgroundSheet(stage, layer, sheetIndex));
    return s;
}

eng::Color skyColor(int stage) {
    return stagePalette(checkedStage(stage)).skyTop;
}

const EnemyArt& enemyArt(int enemy) {
    // The range starts at 1, so both 0 and 18 log an error and give kind 1.
    return enemyEntry(checked("enemy kind", enemy, 1, kEnemyKindCount));
}

const std::vector<int>& stageEnemies(int stage) {
    // The kinds whose quests send the run to each map, drawn in colours that stand out on it;
    // small first.
    static const std::vector<int> kLists[kStageCount] = {
        {1, 2, 3}, // Meadow: Slime, Goblin, Orge
        {4, 5},    // Swamp: RedCrab, Hippo
        {7, 6},    // Cave: RedFlog, StoneGolem
        {9, 8},    // Desert: SkeletonFighter, Minotaur
        {10, 11},  // Snow: SnowJr, SnowMan
        {12, 13},  // Volcano: FireBall, FireGiant
        {14, 15},  // Forest: Mandragora, OldBigTree
        {16, 17},  // Catsle: ArmorGhost, KingdomKnight
    };
    return kLists[checkedStage(stage)];
}

int obstacleCount(int stage) {
    return build::obstacleCount(checkedStage(stage));
}

const ObstacleArt& obstacleArt(int stage, int index) {
    stage = checkedStage(stage);
    // Uses the corrected map, as the number of obstacles is asked for per map.
    index = checked("obstacle", index, 0, build::obstacleCount(stage) - 1);
    // Room for four looks per map; build::obstacleCount() must not exceed this.
    static std::array<std::array<std::optional<ObstacleArt>, 4>, kStageCount> cache;
    std::optional<ObstacleArt>& slot = cache[size_t(stage)][size_t(index)];
    if (!slot) slot = build::obstacle(stage, index);
    return *slot;
}

eng::SpriteRef pointStar() {
    static const eng::SpriteRef s = eng::Sprite::create(build::pointStar());
    return s;
}

namespace {
// The skeleton and the still picture come from this one figure, so asking for both builds the
// crystal once.
const EnemyArt& crystalFigure() {
    static const EnemyArt figure = build::friendCrystal();
    return figure;
}
} // namespace

std::shared_ptr<const eng::SkeletonData> friendCrystalSkeleton() {
    return crystalFigure().skeleton;
}

eng::SpriteRef friendCrystal() {
    return crystalFigure().sprite;
}

// Map entries do not move when others are added, so a returned reference stays valid after further
// effects are built.
const std::vector<EffectPart>& effectParts(Effect which) {
    static std::map<Effect, std::vector<EffectPart>> cache;
    auto it = cache.find(which);
    if (it == cache.end()) it = cache.emplace(which, build::effect(which)).first;
    return it->second;
}

// Takes the latest moment at which a particle of any part can still be alive. A single looping
// part makes the whole effect count as endless, which is reported as 0.
float effectDuration(Effect which) {
    float end = 0;
    for (const EffectPart& p : effectParts(which)) {
        const eng::ParticleSettings& s = p.settings;
        if (s.looping) return 0;
        // Steady emission can give birth until the end of the duration; without it only the bursts
        // count. A burst at 0.1 s with 3 cycles 0.05 s apart has its last birth at 0.2 s.
        float lastBirth = s.rateOverTime > 0 ? s.duration : 0.0f;
        for (const eng::ParticleBurst& b : s.bursts)
            lastBirth = std::max(lastBirth, b.time + b.interval * float(std::max(0, b.cycles - 1)));
        // The longest possible lifetime is used, so the result is an upper limit: a 0.1 s delay,
        // last birth at 0.2 s and lifetimes up to 0.5 s give 0.8 s.
        end = std::max(end, s.startDelay + lastBirth + s.lifetime.max);
    }
    return end;
}

// The root must already be in a scene, which creates the children; otherwise nothing is added.
// Each call adds a new set of children, so calling it twice on one root doubles the effect.
void buildEffect(eng::GameObject& root, Effect which) {
    eng::Scene* scene = root.scene();
    if (!scene) {
        eng::Log::error("world art: effect for '" + root.name() + "' has no scene to build in");
        return;
    }
    for (const EffectPart& p : effectParts(which)) {
        eng::GameObject* o = scene->createObject(p.name, &root);
        // Offset and scale are local, so the parts follow the root's own position and size.
        o->transform().setLocalPosition({p.offset.x, p.offset.y, 0});
        o->transform().setLocalScale({p.scale.x, p.scale.y, 1});
        auto* ps = o->addComponent<eng::ParticleSystem>(p.settings);
        ps->setSortingLayerName("Effect");
    }
}

// Goes through the public functions rather than the builders, so that the results land in the
// caches used during play.
void prepareAllWorldArt() {
    // Width and height indexed by floor kind, in the order LONG, MIDDLE, SHORT, GOAL. A block of
    // another size is still built at its first use.
    static const float kShippedSizes[kFloorKindCount][2] = {{40, 3}, {24, 3}, {12, 3}, {30, 3}};
    for (int st = 0; st < kStageCount; ++st) {
        for (int k = 0; k < kFloorKindCount; ++k)
            buildMeshes(floorSegment(st, k, kShippedSizes[k][0], kShippedSizes[k][1]));
        buildMeshes(goalGate(st));
        for (int l = 0; l < kBackgroundLayerCount; ++l)
            for (int i = 0; i < kSheetsPerLayer[l]; ++i)
                buildMeshes(backgroundSheet(st, l, i));
        for (int i = 0; i < obstacleCount(st); ++i)
            buildMeshes(obstacleArt(st, i).sprite);
    }
    for (int e = 1; e <= kEnemyKindCount; ++e) {
        const EnemyArt& a = enemyArt(e);
        buildMeshes(*a.skeleton);
        buildMeshes(a.sprite);
    }
    buildMeshes(pointStar());
    buildMeshes(*friendCrystalSkeleton());
    buildMeshes(friendCrystal());
    // The effects are listed by hand: a new Effect value has to be added here to have its meshes
    // built ahead.
    for (Effect e : {Effect::HitBlue, Effect::HitPink, Effect::CrystalOpen, Effect::MagicalSparkle})
        for (const EffectPart& p : effectParts(e))
            buildMeshes(p.settings.art);
}

} // namespace content::art::world
