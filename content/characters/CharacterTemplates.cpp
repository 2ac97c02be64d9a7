/*
 * Assembles the playable characters as templates named "Character_<Name>", indexed by character
 * number. Running a template calls buildCharacter, which builds the shared body, adds the
 * behaviour class chosen by number together with its attack objects or particles, and then fills
 * in the ground filter and jump effects. The module block at the end sets the default gravity and
 * registers the characters, attack objects and effects as resources. The same number picks the
 * name, the figure and the behaviour, so those three must agree.
 */
#include "content/characters/CharacterTemplates.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/characters/AttackObjects.h"
#include "content/characters/CharacterBody.h"
#include "content/characters/CharacterEffects.h"
#include "content/characters/PartyArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/party/BellamorController.h"
#include "game/party/CorvaineController.h"
#include "game/party/DravinaController.h"
#include "game/party/DrumorahController.h"
#include "game/party/GalvessaController.h"
#include "game/party/HestrelController.h"
#include "game/party/IxarraController.h"
#include "game/party/NimbrettController.h"
#include "game/party/OstrelleController.h"
#include "game/party/QuillonController.h"
#include "game/party/SelvarinController.h"
#include "game/party/TamsoriaController.h"
#include "game/party/VesperinController.h"
#include "game/party/WistaraController.h"
#include "game/party/ZephrineController.h"
#include "game/state/GlobalController.h"

#include <array>
#include <string>

namespace content::characters {

namespace {

// The position is the character number, so the order has to agree with the GlobalController
// constants used in addBehaviour; a swap would put one character's name on another's behaviour. A
// name left out would be a null pointer, which building the template's name cannot take.
constexpr std::array<const char*, kCharacterCount> kNames = {
    "Tessaly",  "Quillon",  "Dravina", "Bellamor", "Ostrelle", "Vesperin",
    "Tamsoria", "Gwenolde", "Ixarra",  "Corvaine", "Hestrel",  "Lumenor",
    "Galvessa", "Zephrine", "Wistara", "Drumorah", "Selvarin", "Nimbrett"};

// In the character's own (mirrored) space "ahead" is -x; see CharacterBody.
constexpr float kAhead = -1.0f;

/// Corvaine's fire: a short cone of flame thrown ahead over the attack area.
eng::ParticleSystem* addFire(eng::GameObject& root) {
    eng::GameObject* fire = root.scene()->createObject("CorvaineFire", &root);
    // With kAhead at -1 this is x = -0.5, half a unit in front of the character once it is
    // mirrored to face right.
    fire->transform().setLocalPosition({kAhead * 0.5f, tuning::kAttackAreaUp, 0});
    eng::ParticleSettings s;
    s.looping = true;
    // The emitter stays silent after creation and burns only once it is told to play, so the
    // character does not enter the scene breathing fire.
    s.playOnAwake = false;
    s.duration = 1;
    s.rateOverTime = 70;
    s.maxParticles = 90;
    // Flames already thrown keep their own path in the world instead of being dragged along by the
    // running character.
    s.space = eng::SimulationSpace::World;
    s.shape = eng::EmitShape::Circle;
    s.radius = 0.15f;
    s.direction = 180; // ahead, in the mirrored space
    s.spread = 28;
    // Speed times lifetime sets the reach: from 5 x 0.2 = 1 unit up to 8 x 0.32 = 2.56 units,
    // before drag shortens it. Keep it in step with the attack area if either changes.
    s.speed = {5.0f, 8.0f};
    s.lifetime = {0.2f, 0.32f};
    s.size = {0.35f, 0.6f};
    s.sizeOverLifetime = eng::ValueCurve({{0, 0.6f}, {0.4f, 1.2f}, {1, 0.4f}});
    // The flame pictures carry their own colours; the gradient only cools and fades them.
    s.startColor = eng::Color::hex(0xffffff);
    s.startColorAlt = eng::Color::hex(0xffe8c0);
    s.colorOverLifetime = eng::ColorGradient(
        {{0, {1, 1, 1, 1}}, {0.6f, {1, 0.8f, 0.7f, 0.9f}}, {1, {0.8f, 0.5f, 0.4f, 0}}});
    s.drag = 1.5f;
    // Positive y is up, so this pull makes the flames curl upward as they slow.
    s.gravity = {0, 3};
    s.stopFadeTime = 0.15f;
    s.art = particlePicture(AttackPicture::CorvaineFire);
    auto* ps = fire->addComponent<eng::ParticleSystem>(s);
    ps->setSortingLayerName(sorting::Effect);
    return ps;
}

/// Selvarin's notes: they bloom around the guitar while the chord rings.
void addNotes(eng::GameObject& root) {
    // Unlike addFire, this returns nothing and no field is set to it: the emitter can be reached
    // only as a child of the character, so its name matters.
    eng::GameObject* notes = root.scene()->createObject("SelvarinAttackParticle", &root);
    notes->transform().setLocalPosition({kAhead * 0.6f, tuning::kAttackAreaUp, 0});
    eng::ParticleSettings s;
    s.looping = true;
    s.duration = 1;
    // At 18 a second and at most 0.7 seconds of life, about 13 notes are alive at once, under the
    // cap of 30.
    s.rateOverTime = 18;
    s.maxParticles = 30;
    s.space = eng::SimulationSpace::World;
    s.shape = eng::EmitShape::Circle;
    s.radius = 0.4f;
    s.direction = 135; // up and ahead, in the mirrored space
    s.spread = 80;
    s.speed = {1.5f, 3.0f};
    s.lifetime = {0.45f, 0.7f};
    s.size = {0.35f, 0.55f};
    s.rotation = {-20, 20};
    // The notes carry their own colours; a light tint of pink or blue varies them.
    s.startColor = eng::Color::hex(0xffe0f4);
    s.startColorAlt = eng::Color::hex(0xe0f2ff);
    s.colorOverLifetime = eng::ColorGradient(
        {{0, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.9f}}, {1, {1, 1, 1, 0}}});
    s.drag = 1;
    s.art = particlePicture(AttackPicture::SelvarinNote);
    notes->addComponent<eng::ParticleSystem>(s)->setSortingLayerName(sorting::Effect);
}

// Adds exactly one behaviour and returns it as the base class, never null by design of the switch,
// since the caller dereferences it at once. Templates assigned here live in static storage, so
// each instance of a character can share the same pointer.
PlayerControllerParent* addBehaviour(eng::GameObject& root, int charanum) {
    using GC = GlobalController;
    switch (charanum) {
    case GC::Quillon: {
        auto* c = root.addComponent<QuillonController>();
        c->attackeffect = attackObject(AttackObject::QuillonStar);
        return c;
    }
    case GC::Dravina: {
        // Dravina launches two kinds of object, so there are two fields to fill: the bullet that
        // hits and the cartridge that only bounces.
        auto* c = root.addComponent<DravinaController>();
        c->bullet = attackObject(AttackObject::DravinaBullet);
        c->cartridge = attackObject(AttackObject::DravinaCartridge);
        return c;
    }
    case GC::Bellamor: {
        auto* c = root.addComponent<BellamorController>();
        c->attackeffect = attackObject(AttackObject::BellamorBlade);
        return c;
    }
    case GC::Ostrelle:
        return root.addComponent<OstrelleController>();
    case GC::Vesperin: {
        auto* c = root.addComponent<VesperinController>();
        c->attackeffect = attackObject(AttackObject::VesperinWave);
        return c;
    }
    case GC::Tamsoria: {
        auto* c = root.addComponent<TamsoriaController>();
        c->Syuriken = attackObject(AttackObject::TamsoriaSyuriken);
        return c;
    }
    case GC::Ixarra: {
        auto* c = root.addComponent<IxarraController>();
        c->attackeffect = attackObject(AttackObject::IxarraBlast);
        return c;
    }
    case GC::Corvaine: {
        // The fire is a live component on this character's own child, not a shared template, so it
        // has to be built for each instance, before the behaviour that points to it.
        eng::ParticleSystem* fire = addFire(root);
        auto* c = root.addComponent<CorvaineController>();
        c->attackeffect = fire;
        return c;
    }
    case GC::Hestrel: {
        auto* c = root.addComponent<HestrelController>();
        c->attackeffect = attackObject(AttackObject::HestrelSickle);
        return c;
    }
    case GC::Galvessa: {
        auto* c = root.addComponent<GalvessaController>();
        c->attackeffect = attackObject(AttackObject::GalvessaThrow);
        return c;
    }
    case GC::Zephrine: {
        auto* c = root.addComponent<ZephrineController>();
        c->attackeffect = attackObject(AttackObject::ZephrineLaser);
        return c;
    }
    case GC::Wistara: {
        auto* c = root.addComponent<WistaraController>();
        c->attackeffect = attackObject(AttackObject::WistaraThrow);
        return c;
    }
    case GC::Drumorah: {
        auto* c = root.addComponent<DrumorahController>();
        c->attackeffect = attackObject(AttackObject::DrumorahBlast);
        return c;
    }
    case GC::Selvarin:
        // The notes come first, so the child is already there when the behaviour is attached.
        addNotes(root);
        return root.addComponent<SelvarinController>();
    case GC::Nimbrett:
        return root.addComponent<NimbrettController>();
    // A number without a case of its own also lands here, so a new character with a special attack
    // needs a case or it silently gets the base one.
    default: // Tessaly, Gwenolde and Lumenor keep the base attack
        return root.addComponent<PlayerControllerParent>();
    }
}

struct Templates {
    std::array<eng::Template, kCharacterCount> list;
    Templates() {
        // For i = 1 this makes "Character_Quillon". The lambda copies `i`, because it runs long
        // after the loop has ended, and it asks for the figure at that time, not while the table
        // is filled.
        for (int i = 0; i < kCharacterCount; ++i)
            list[size_t(i)] = {std::string("Character_") + kNames[size_t(i)],
                               [i](eng::GameObject& root) { buildCharacter(root, i, figure(i)); }};
    }
};

// Built on first use and never moved afterwards, so pointers into the list stay valid until the
// program ends.
const Templates& templates() {
    static const Templates t;
    return t;
}

} // namespace

// Out of range gives an empty string, not null, because buildCharacter turns the result into a
// std::string.
const char* characterName(int charanum) {
    if (charanum < 0 || charanum >= kCharacterCount) return "";
    return kNames[size_t(charanum)];
}

// The body goes first so that the behaviour is attached to a complete character; the setup goes
// last because it writes into the behaviour's fields. The number is not checked here: one out of
// range yields an empty name and the base behaviour.
void buildCharacter(eng::GameObject& root, int charanum,
                    std::shared_ptr<const eng::SkeletonData> figure) {
    buildCharacterBody(root, charanum, std::move(figure), characterName(charanum));
    setUpCharacterBehaviour(*addBehaviour(root, charanum));
}

// The range is tested before the table is touched, so a bad number, such as -1 or kCharacterCount,
// gives null instead of reading past the array.
const eng::Template* characterTemplate(int charanum) {
    if (charanum < 0 || charanum >= kCharacterCount) return nullptr;
    return &templates().list[size_t(charanum)];
}

} // namespace content::characters

PARTYLINE_CONTENT_MODULE(Characters, 200) {
    // Gravity belongs with the jump it shapes (see Tuning.h); every world made from now on uses it.
    eng::PhysicsWorld::setDefaultGravity({0, -content::tuning::kGravity});
    // The loop stays inside the valid range, so characterTemplate does not return null here.
    for (int i = 0; i < content::characters::kCharacterCount; ++i)
        eng::Resources::add(content::characters::characterTemplate(i));
    // Characters hold their attack objects by pointer, so these registrations matter to lookups by
    // name and may come after the characters.
    content::characters::registerAttackObjects();
    content::characters::registerEffects();
}
