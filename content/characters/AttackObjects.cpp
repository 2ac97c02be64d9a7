/*
 * Builds the objects that attacks launch, from a fixed table that pairs each AttackObject kind
 * with a named template and the function that dresses an empty object. A builder adds the picture,
 * the collider and the body before the behaviour that drives them. Characters take a template by
 * kind through attackObject, and registerAttackObjects offers the same ones by name; both go
 * through entries(), so the table is made on whichever call comes first. Pictures are looked up
 * only when a builder runs, not when the table is made or registered.
 */
#include "content/characters/AttackObjects.h"

#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/characters/PartyArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/party/BellamorAttackColliderController.h"
#include "game/party/DravinaBulletController.h"
#include "game/party/DravinaCartridgeController.h"
#include "game/party/DrumorahAttackColliderController.h"
#include "game/party/GalvessaAttackColliderController.h"
#include "game/party/HestrelSickleController.h"
#include "game/party/IxarraAttackColliderController.h"
#include "game/party/MoveAttackParentController.h"
#include "game/party/QuillonStarController.h"
#include "game/party/TamsoriaSyurikenController.h"
#include "game/party/VesperinAttackController.h"
#include "game/party/WistaraAttackColliderController.h"

#include <array>

namespace content::characters {

namespace {

namespace tune = content::tuning;

/// How an object moves: gliding kinds are placed by their behaviour every frame (a kinematic
/// body carries their trigger); thrown kinds fly under gravity.
struct Throw {
    float mass;
    float gravityScale;
};

/// Gives `root` the picture and the trigger area of an attack object. The area covers nine
/// tenths of the picture's box (a hit should look like one), or `fallback` without a picture.
void attackArea(eng::GameObject& root, AttackPicture pic, eng::Vec2 fallback) {
    root.setTag(tag::AttackCollider);
    root.setLayer(layer::PlayerAttack);
    // The fallback stands until a picture with a real size replaces it, so the object can still
    // hit things when its art is absent; it is then merely invisible.
    eng::Vec2 size = fallback;
    if (eng::SpriteRef sprite = picture(pic)) {
        auto* r = root.addComponent<eng::SpriteRenderer>(sprite);
        r->setSortingLayerName(sorting::Effect);
        eng::Vec2 seen = pictureSize(pic);
        // A picture seen as 2.0 by 1.0 units gives an area of 1.8 by 0.9. A zero or negative side
        // would make a useless box, so the fallback stays in that case even though the sprite is
        // drawn.
        if (seen.x > 0 && seen.y > 0) size = seen * 0.9f;
    }
    auto* area = root.addComponent<eng::BoxCollider2D>(size);
    area->setTrigger(true);
    // The object decides about itself (stick, end) on the target as it met it, before the
    // target's own handler knocks it out.
    area->setContactPriority(1);
}

// A kinematic body is not pushed by gravity or contacts, so an object built with this stays where
// it is until its behaviour moves it.
void glidingBody(eng::GameObject& root) {
    eng::Rigidbody2DDef d;
    d.type = eng::BodyType::Kinematic;
    d.gravityScale = 0;
    root.addComponent<eng::Rigidbody2D>(d);
}

// Mass and gravity scale come from the caller because they shape the arc together with the launch.
// Angular damping is zero so that a spin given at launch does not slow down in flight.
void thrownBody(eng::GameObject& root, Throw t) {
    eng::Rigidbody2DDef d;
    d.type = eng::BodyType::Dynamic;
    d.mass = t.mass;
    d.gravityScale = t.gravityScale;
    d.angularDamping = 0;
    root.addComponent<eng::Rigidbody2D>(d);
}

/// Vesperin's wave is made of light: a shimmer that moves with it and a trail it leaves behind.
/// Stopping both lets the wave fade out over its last second.
void waveParticles(eng::GameObject& root) {
    // Returns fresh settings on each call: the first set is used as it is for the shimmer, the
    // second is the base the trail is altered from.
    auto shimmer = [] {
        eng::ParticleSettings s;
        s.looping = true;
        s.duration = 1;
        // At 70 a second and at most 0.4 seconds of life, about 28 particles are alive at once,
        // well under the cap of 80. Raising rate or lifetime far enough to meet the cap would make
        // the emission stutter.
        s.rateOverTime = 70;
        s.maxParticles = 80;
        s.space = eng::SimulationSpace::Local;
        s.shape = eng::EmitShape::Edge;
        s.boxSize = {1.9f, 0};
        s.direction = -90; // forward: the emitter stands upright
        s.spread = 30;
        s.speed = {0.2f, 0.8f};
        s.lifetime = {0.25f, 0.4f};
        s.size = {0.18f, 0.32f};
        s.startColor = eng::Color::hex(0xe8fbff);
        s.startColorAlt = eng::Color::hex(0xffffff);
        s.colorOverLifetime =
            eng::ColorGradient({{0, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 0.95f}}, {1, {1, 1, 1, 0}}});
        s.art = particlePicture(AttackPicture::VesperinWave);
        return s;
    };
    eng::GameObject* local = root.scene()->createObject("VesperinAttack_Local", &root);
    // The turn stands the 1.9 wide edge on end and also turns the emission: the direction of -90
    // plus 90 comes out at 0, along the wave's own +x. Change one angle and the other has to
    // follow.
    local->transform().setLocalRotation(90); // the edge stands upright
    local->addComponent<eng::ParticleSystem>(shimmer())->setSortingLayerName(sorting::Effect);

    // What is not overridden below carries over from the shimmer: edge shape, spread, lifetime,
    // fade and the white alternate colour. Edits to the shimmer therefore reach the trail too.
    eng::ParticleSettings trail = shimmer();
    // In world space the particles stay where they were emitted while the wave moves on, which is
    // what draws the trail; local space would carry them along.
    trail.space = eng::SimulationSpace::World;
    trail.rateOverTime = 40;
    trail.speed = {0.0f, 0.3f};
    trail.size = {0.16f, 0.3f};
    trail.startColor = eng::Color::hex(0xd8f4ff, 0.85f);
    trail.art = effectPicture(EffectPicture::Bubble);
    eng::GameObject* world = root.scene()->createObject("VesperinAttack_World", &root);
    world->transform().setLocalRotation(90);
    auto* trailSystem = world->addComponent<eng::ParticleSystem>(trail);
    trailSystem->setSortingLayerName(sorting::Effect);
    // Both emitters share the Effect sorting layer, so the lower order is what keeps the trail
    // behind the wave and its shimmer.
    trailSystem->setSortingOrder(-1);
}

// Entries are found by `kind`, not by position, so the table's order does not have to follow the
// enum.
struct Entry {
    AttackObject kind;
    eng::Template tmpl;
};

// The list is a function-local static, so its entries keep their addresses until the program ends,
// and callers may hold the pointers handed out below. The size must match the entries: a
// thirteenth would not compile, while a missing one would leave an empty template that still gets
// registered.
const std::array<Entry, 12>& entries() {
    static const std::array<Entry, 12> list = {{
        {AttackObject::QuillonStar,
         {"Party_QuillonStar",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::QuillonStar, {0.8f, 0.8f});
              // The braces fill a Throw in declaration order, mass first and gravity scale second.
              // Both are plain floats, so swapping them would compile without complaint.
              thrownBody(root, {tune::kStarMass, tune::kStarGravityScale});
              root.addComponent<QuillonStarController>();
          }}},
        {AttackObject::DravinaBullet,
         {"Party_DravinaBullet",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::DravinaBullet, {0.6f, 0.3f});
              glidingBody(root);
              root.addComponent<DravinaBulletController>();
          }}},
        {AttackObject::DravinaCartridge,
         {"Party_DravinaCartridge",
          [](eng::GameObject& root) {
              // The cartridge skips attackArea on purpose: without the AttackCollider tag, the
              // attack layer and the trigger flag, it is a solid body and not a hit.
              root.setLayer(layer::PickUpFoot);
              eng::Vec2 size{0.26f, 0.12f};
              if (eng::SpriteRef sprite = picture(AttackPicture::DravinaCartridge)) {
                  auto* r = root.addComponent<eng::SpriteRenderer>(sprite);
                  r->setSortingLayerName(sorting::Effect);
                  eng::Vec2 seen = pictureSize(AttackPicture::DravinaCartridge);
                  // The solid box takes the full picture size, not nine tenths, so the drawn edge
                  // is what rests on the floor.
                  if (seen.x > 0 && seen.y > 0) size = seen;
              }
              eng::Rigidbody2DDef d;
              d.mass = tune::kCartridgeMass;
              d.angularDamping = tune::kCartridgeAngularDamping;
              root.addComponent<eng::Rigidbody2D>(d);
              auto* box = root.addComponent<eng::BoxCollider2D>(size);
              box->setBounciness(tune::kCartridgeBounciness);
              box->setFriction(0.4f);
              root.addComponent<DravinaCartridgeController>();
          }}},
        {AttackObject::BellamorBlade,
         {"Party_BellamorBlade",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::BellamorBlade, {1.0f, 1.8f});
              glidingBody(root);
              root.addComponent<BellamorAttackColliderController>();
          }}},
        {AttackObject::VesperinWave,
         {"Party_VesperinWave",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::VesperinWave, {1.2f, 2.0f});
              glidingBody(root);
              // The two emitters are added before the controller, so they already exist as
              // children when it is attached.
              waveParticles(root);
              root.addComponent<VesperinAttackController>();
          }}},
        {AttackObject::TamsoriaSyuriken,
         {"Party_TamsoriaSyuriken",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::TamsoriaSyuriken, {0.7f, 0.7f});
              glidingBody(root);
              root.addComponent<TamsoriaSyurikenController>();
          }}},
        {AttackObject::IxarraBlast,
         {"Party_IxarraBlast",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::IxarraBlast, {1.0f, 1.0f});
              glidingBody(root);
              root.addComponent<IxarraAttackColliderController>();
          }}},
        {AttackObject::DrumorahBlast,
         {"Party_DrumorahBlast",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::DrumorahBlast, {1.0f, 1.0f});
              glidingBody(root);
              root.addComponent<DrumorahAttackColliderController>();
          }}},
        {AttackObject::HestrelSickle,
         {"Party_HestrelSickle",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::HestrelSickle, {1.0f, 1.0f});
              glidingBody(root);
              root.addComponent<HestrelSickleController>();
          }}},
        {AttackObject::GalvessaThrow,
         {"Party_GalvessaThrow",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::GalvessaThrow, {0.8f, 0.8f});
              thrownBody(root, {tune::kGalvessaMass, tune::kGalvessaGravityScale});
              root.addComponent<GalvessaAttackColliderController>();
          }}},
        {AttackObject::ZephrineLaser,
         {"Party_ZephrineLaser",
          [](eng::GameObject& root) {
              // The laser has no behaviour of its own: it glides like the base attack object.
              attackArea(root, AttackPicture::ZephrineLaser, {3.0f, 0.45f});
              glidingBody(root);
              root.addComponent<MoveAttackParentController>();
          }}},
        {AttackObject::WistaraThrow,
         {"Party_WistaraThrow",
          [](eng::GameObject& root) {
              attackArea(root, AttackPicture::WistaraThrow, {0.9f, 0.9f});
              thrownBody(root, {tune::kWistaraMass, tune::kWistaraGravityScale});
              root.addComponent<WistaraAttackColliderController>();
          }}},
    }};
    return list;
}

} // namespace

// Walks the twelve entries and returns a pointer into the static table. Each enumerator has an
// entry, so null comes back only for a value outside the enum or for a new kind that was not given
// one.
const eng::Template* attackObject(AttackObject which) {
    for (const Entry& e : entries())
        if (e.kind == which) return &e.tmpl;
    return nullptr;
}

// Hands over addresses, not copies, so a lookup by name and attackObject lead to the same
// template.
void registerAttackObjects() {
    for (const Entry& e : entries())
        eng::Resources::add(&e.tmpl);
}

} // namespace content::characters
