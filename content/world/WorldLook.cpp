/*
 * Connects world objects to their art: callers pass an object, and the functions here attach its
 * renderer, sorting layer and, for figures, its scale. Still pictures go through one sprite
 * helper, while walking enemies and the crystal get a looping skeleton animation. The enemy and
 * obstacle functions also return the body box and height from the art, which the caller needs
 * afterwards to size its colliders. The background getters answer out-of-range layers with neutral
 * values instead of reading past the art's tables.
 */
#include "content/world/WorldLook.h"
#include "content/world/WorldTemplates.h"

#include "content/Registry.h"
#include "content/art/world/WorldArt.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParallaxSpriteRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/EnemyController.h"

namespace content::world::look {
namespace {

namespace art = content::art::world;
using E = EnemyController;

// Kinds drawn as still sprites rather than walking skeletons: the ones that glide (a snowman on
// its base, a fire spirit, an empty suit of armour), so a still figure reads as floating.
bool drawnAsSprite(int kind) {
    return kind == E::SnowJr || kind == E::FireBall || kind == E::ArmorGhost;
}

// Takes the sprite by value so that it can be moved into the renderer. Order decides between
// sprites within one sorting layer, the higher one being drawn on top.
void addSprite(eng::GameObject& obj, eng::SpriteRef sprite, const char* sortingLayer,
               int order = 0) {
    auto* sr = obj.addComponent<eng::SpriteRenderer>(std::move(sprite));
    sr->setSortingLayerName(sortingLayer);
    sr->setSortingOrder(order);
}

// Depth stays at 1, so only width and height change.
void scaleTo(eng::GameObject& obj, float scale) {
    obj.transform().setLocalScale({scale, scale, 1});
}

} // namespace

void floor(eng::GameObject& segment, int stage, int kind, eng::Vec2 size) {
    addSprite(segment, art::floorSegment(stage, kind, size.x, size.y), sorting::Floor);
}

// Order 1 puts the seam above the floor blocks, which use 0 in the same layer. The renderer is
// switched off at once, so the seam is hidden until something enables it.
void floorJoint(eng::GameObject& joint, int stage, float height) {
    addSprite(joint, art::floorJoint(stage, height), sorting::Floor, 1);
    joint.getComponent<eng::SpriteRenderer>()->setEnabled(false);
}

void goalGate(eng::GameObject& gate, int stage) {
    // Behind the party, which runs through it, and in front of the floors it stands on.
    addSprite(gate, art::goalGate(stage), sorting::Default);
}

Figure enemy(eng::GameObject& enemy, int kind) {
    const art::EnemyArt& a = art::enemyArt(kind);
    scaleTo(enemy, a.scale);
    Figure f;
    f.body = a.bodyBox;
    f.height = a.size.y;
    // A kind whose art has no skeleton falls back to its sprite too, so the skeleton branch can
    // rely on having one. The returned flag stays false in that case and tells the caller which
    // renderer the object carries.
    if (drawnAsSprite(kind) || !a.skeleton) {
        addSprite(enemy, a.sprite, sorting::Enemy);
    } else {
        auto* sa = enemy.addComponent<eng::SkeletonAnimation>(a.skeleton);
        sa->setSortingLayerName(sorting::Enemy);
        sa->setInitialAnimation(art::anim::Walk, true);
        f.skeleton = true;
    }
    return f;
}

int obstacleCount(int stage) {
    return art::obstacleCount(stage);
}

Figure obstacle(eng::GameObject& obstacle, int stage, int index) {
    const int count = art::obstacleCount(stage);
    // An index past the last look wraps round: with two looks, index 2 shows look 0 again. The
    // check on count avoids a division by zero on a map without looks and asks for look 0 instead.
    const art::ObstacleArt& a = art::obstacleArt(stage, count > 0 ? index % count : 0);
    scaleTo(obstacle, a.scale);
    addSprite(obstacle, a.sprite, sorting::Enemy);
    Figure f;
    f.body = a.bodyBox;
    f.height = a.size.y;
    return f;
}

void star(eng::GameObject& star) {
    addSprite(star, art::pointStar(), sorting::Item);
}

void crystal(eng::GameObject& crystal) {
    auto* sa = crystal.addComponent<eng::SkeletonAnimation>(art::friendCrystalSkeleton());
    sa->setSortingLayerName(sorting::Item);
    sa->setInitialAnimation("Idle", true);
}

eng::Bounds crystalGem() {
    // The art gives a centre and a full size, while bounds are built from two opposite corners,
    // hence half the size to either side.
    const eng::Vec2 half = art::kFriendCrystalGemSize * 0.5f;
    return {art::kFriendCrystalGemCentre - half, art::kFriendCrystalGemCentre + half};
}

void crystalFlash(eng::GameObject& flash) {
    art::buildEffect(flash, art::Effect::CrystalOpen);
}

void hitEffect(eng::GameObject& effect, bool attack) {
    art::buildEffect(effect, attack ? art::Effect::HitBlue : art::Effect::HitPink);
}

// An unknown layer gets a parallax of 1 here and a height of 0 in the function below.
float layerParallax(int layer) {
    return layer >= 0 && layer < art::kBackgroundLayerCount ? art::kLayerParallax[layer] : 1.0f;
}

float layerHeight(int layer) {
    return layer >= 0 && layer < art::kBackgroundLayerCount ? art::kLayerY[layer] : 0.0f;
}

// The layer number serves three times: it picks the picture, the parallax and the drawing order.
// Sheets of one layer share an order, so layer 3 is drawn over layers 0 to 2.
void sheet(eng::GameObject& sheet, int stage, int layer, int index) {
    auto* r = sheet.addComponent<eng::ParallaxSpriteRenderer>(
        art::backgroundSheet(stage, layer, index), layerParallax(layer));
    r->setSortingLayerName(sorting::Background);
    r->setSortingOrder(layer); // far layers first
}

} // namespace content::world::look
