#include "content/characters/CharacterEffects.h"

#include "content/Registry.h"
#include "content/characters/PartyArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/fx/OneShotEffect.h"
#include "engine/fx/ParticleSystem.h"

namespace content::characters {

namespace {

// Dust: the warm off-white of kicked-up earth, readable on every map's floor colour.
constexpr eng::Color kDust = eng::Color::hex(0xf4ead8, 0.85f);
constexpr eng::Color kDustShade = eng::Color::hex(0xd8c7a8, 0.85f);

eng::ParticleSettings puffs() {
    eng::ParticleSettings s;
    s.looping = false;
    s.duration = 0.3f;
    s.rateOverTime = 0;
    s.space = eng::SimulationSpace::World;
    s.startColor = kDust;
    s.startColorAlt = kDustShade;
    s.colorOverLifetime =
        eng::ColorGradient({{0, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 0.7f}}, {1, {1, 1, 1, 0}}});
    s.sizeOverLifetime = eng::ValueCurve::between(0.7f, 1.5f);
    s.drag = 4;
    s.art = effectPicture(EffectPicture::Dust);
    return s;
}

void build(eng::GameObject& root, eng::ParticleSettings settings) {
    root.addComponent<eng::ParticleSystem>(std::move(settings))
        ->setSortingLayerName(sorting::Effect);
    // The particles end by themselves; the bound only guards against a stalled clock.
    root.addComponent<eng::OneShotEffect>(2.0f);
}

const eng::Template kJumpUp{"Party_JumpUpEffect", [](eng::GameObject& root) {
                                eng::ParticleSettings s = puffs();
                                s.bursts = {{0, 10}};
                                s.shape = eng::EmitShape::Edge;
                                s.boxSize = {0.7f, 0};
                                s.direction = -90; // pushed down and out by the take-off
                                s.spread = 150;
                                s.speed = {2.0f, 4.0f};
                                s.lifetime = {0.22f, 0.34f};
                                s.size = {0.22f, 0.36f};
                                build(root, s);
                            }};

const eng::Template kJumpDown{"Party_JumpDownEffect", [](eng::GameObject& root) {
                                  eng::ParticleSettings s = puffs();
                                  s.bursts = {{0, 12}};
                                  s.shape = eng::EmitShape::Edge;
                                  s.boxSize = {0.9f, 0};
                                  s.direction = 90; // along the floor both ways, a little up
                                  s.spread = 170;
                                  s.speed = {2.5f, 5.0f};
                                  s.lifetime = {0.25f, 0.4f};
                                  s.size = {0.2f, 0.34f};
                                  s.gravity = {0, -4};
                                  build(root, s);
                              }};

} // namespace

void addRunDust(eng::GameObject& obj) {
    eng::ParticleSettings s;
    s.looping = true;
    s.duration = 1;
    s.rateOverTime = 16;
    s.maxParticles = 24;
    s.space = eng::SimulationSpace::World; // dust stays where it was kicked up
    s.shape = eng::EmitShape::Box;
    s.boxSize = {0.35f, 0.05f};
    // The character is mirrored to face right: +x of its own space points backwards.
    s.direction = 25;
    s.spread = 35;
    s.speed = {1.0f, 2.2f};
    s.lifetime = {0.3f, 0.45f};
    s.size = {0.16f, 0.3f};
    s.sizeOverLifetime = eng::ValueCurve::between(0.6f, 1.4f);
    s.startColor = kDust;
    s.startColorAlt = kDustShade;
    s.colorOverLifetime = eng::ColorGradient::between({1, 1, 1, 0.8f}, {1, 1, 1, 0});
    s.drag = 2;
    s.gravity = {0, 1.5f}; // drifts up a little as it thins out
    s.art = effectPicture(EffectPicture::Dust);
    obj.transform().setLocalPosition({0.25f, 0.05f, 0});
    auto* ps = obj.addComponent<eng::ParticleSystem>(s);
    ps->setSortingLayerName(sorting::Player);
    ps->setSortingOrder(-1); // behind the character's legs
}

const eng::Template* jumpUpEffect() {
    return &kJumpUp;
}

const eng::Template* jumpDownEffect() {
    return &kJumpDown;
}

void registerEffects() {
    eng::Resources::add(&kJumpUp);
    eng::Resources::add(&kJumpDown);
}

} // namespace content::characters
