#include "content/characters/CharacterBody.h"

#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/characters/CharacterEffects.h"
#include "content/characters/PartyArt.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "game/party/NamePlateController.h"
#include "game/party/PlayerControllerParent.h"

namespace content::characters {

namespace {

namespace tune = content::tuning;

// The art faces left at positive scale and the behaviour flips the whole character at creation,
// so "ahead" in the character's own space is -x.
constexpr float kAhead = -1.0f;

eng::GameObject& triggerArea(eng::GameObject& root, const char* nameAndTag, eng::Vec2 centre,
                             eng::Vec2 size) {
    eng::GameObject* area = root.scene()->createObject(nameAndTag, &root);
    area->setTag(nameAndTag);
    area->setLayer(layer::PlayerAttack);
    area->transform().setLocalPosition({centre.x, centre.y, 0});
    area->addComponent<eng::BoxCollider2D>(size)->setTrigger(true);
    return *area;
}

/// The name over the head: the text in the characters' drawing layer (NamePlateController puts
/// it there) on a pill in the character's colour just behind it.
void addNamePlate(eng::GameObject& root, int charanum, const std::string& name) {
    eng::GameObject* plate = root.scene()->createObject("NamePlate", &root);
    plate->transform().setLocalPosition({0, tune::kNamePlateHeight, 0});
    // Undo the character's flip, so the name reads left to right.
    plate->transform().setLocalScale({-1, 1, 1});

    eng::TextStyle style;
    style.size = tune::kNamePlateTextSize;
    style.bold = true;
    // Measured at a typical zoom; the pill's margin absorbs the rest.
    float width = eng::Text::measure(name, style, 100).x;
    if (width <= 0) width = tune::kNamePlateTextSize * 0.55f * float(name.size());
    NamePlate look = namePlate(charanum, width);
    if (look.plate) {
        eng::GameObject* pill = root.scene()->createObject("Plate", plate);
        pill->transform().setLocalPosition({0, 0, 0.01f}); // just behind the text
        auto* r = pill->addComponent<eng::SpriteRenderer>(look.plate);
        r->setSortingLayerName(sorting::Player);
        r->setSortingOrder(1);
    }
    auto* text = plate->addComponent<eng::TextMesh>(name);
    text->characterSize = tune::kNamePlateTextSize;
    if (look.plate) {
        text->color = look.text;
        text->outlineColor = look.textOutline;
    }
    text->setSortingOrder(2);
    plate->addComponent<NamePlateController>();
}

} // namespace

void buildCharacterBody(eng::GameObject& root, int charanum,
                        std::shared_ptr<const eng::SkeletonData> figure, const std::string& name) {
    root.setTag(tag::Player);
    root.setLayer(layer::Player);

    eng::Rigidbody2DDef body;
    body.type = eng::BodyType::Dynamic;
    body.mass = tune::kCharacterMass;
    body.freezeRotation = true; // upright while running; the hit releases it
    root.addComponent<eng::Rigidbody2D>(body);
    auto* box = root.addComponent<eng::BoxCollider2D>(
        eng::Vec2{tune::kBodyWidth, tune::kBodyHeight}, eng::Vec2{0, tune::kBodyHeight * 0.5f});
    box->setFriction(tune::kBodyFriction);

    auto* figureComponent = root.addComponent<eng::SkeletonAnimation>(std::move(figure));
    figureComponent->setSortingLayerName(sorting::Player);

    triggerArea(root, tag::AttackCollider, {kAhead * tune::kAttackAreaAhead, tune::kAttackAreaUp},
                {tune::kAttackAreaWidth, tune::kAttackAreaHeight});
    triggerArea(root, tag::TramplingCollider, {0, tune::kStompAreaUp},
                {tune::kStompAreaWidth, tune::kStompAreaHeight});

    eng::GameObject* dust = root.scene()->createObject("RunEffect", &root);
    addRunDust(*dust);

    addNamePlate(root, charanum, name);
}

void setUpCharacterBehaviour(PlayerControllerParent& behaviour) {
    behaviour.filter2d = eng::ContactFilter2D::ground(tune::kGroundMaxTiltDegrees);
    behaviour.jumpupeffect = jumpUpEffect();
    behaviour.jumpdowneffect = jumpDownEffect();
}

} // namespace content::characters
