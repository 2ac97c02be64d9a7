// What the run scatters: the point star the rules load as "PointStar", the friend crystal with
// its opening flash, and the two hit effects, which remove themselves once played.
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/world/WorldLook.h"
#include "content/world/WorldTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/OneShotEffect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/FriendCrystalController.h"
#include "game/world/MagicalStoneController.h"
#include "game/world/PointStarController.h"

namespace content::world {
namespace {

namespace tw = content::tuning::world;

// Longest life of an effect whose pieces fail to report that they finished.
constexpr float kEffectMaxLifetime = 2.0f;

// Two circles share one body: the trigger of radius 0.45 on the root is what gets touched, while
// the solid core of radius 0.3 sits on a child so that it can have its own layer. Swapping their
// layers would change what collects the star and what it bounces on.
void buildStar(eng::GameObject& root) {
    root.setLayer(layer::PickUp);
    eng::Rigidbody2DDef d;
    d.mass = tw::kStarMass;
    root.addComponent<eng::Rigidbody2D>(d);
    root.addComponent<eng::CircleCollider2D>(tw::kStarRadius)->setTrigger(true);
    eng::GameObject* core = root.scene()->createObject("Core", &root);
    core->setLayer(layer::PickUpFoot);
    core->addComponent<eng::CircleCollider2D>(tw::kStarCoreRadius)
        ->setBounciness(tw::kStarBounciness);
    look::star(root);
    root.addComponent<PointStarController>();
}

void buildCrystal(eng::GameObject& root) {
    root.setTag(tag::MagicalStone);
    root.setLayer(layer::PickUp);
    // The trigger box is taken from the art's gem rectangle, so it follows the picture if the gem
    // is moved or resized there.
    const eng::Bounds gem = look::crystalGem();
    root.addComponent<eng::BoxCollider2D>(gem.size(), gem.center())->setTrigger(true);
    look::crystal(root);
    // Only the pointer to the flash template is stored here; building a crystal does not build a
    // flash. The pointer stays valid because the template is a function-local static.
    root.addComponent<FriendCrystalController>()->openflashobj = crystalFlashTemplate();
    root.addComponent<MagicalStoneController>();
}

void buildFlash(eng::GameObject& root) {
    look::crystalFlash(root);
    root.addComponent<eng::OneShotEffect>(kEffectMaxLifetime);
}

// The flag only picks the picture; both effects get the same two-second cap on their lifetime.
void buildHit(eng::GameObject& root, bool attack) {
    look::hitEffect(root, attack);
    root.addComponent<eng::OneShotEffect>(kEffectMaxLifetime);
}

} // namespace

const eng::Template* starTemplate() {
    static const eng::Template t{"PointStar", buildStar};
    return &t;
}

const eng::Template* crystalTemplate() {
    static const eng::Template t{"World_FriendCrystal", buildCrystal};
    return &t;
}

const eng::Template* crystalFlashTemplate() {
    static const eng::Template t{"World_CrystalFlash", buildFlash};
    return &t;
}

// Both templates are created on the first call, whichever one is asked for. The small lambdas fix
// the flag, since a template's builder takes nothing but the root object. The names are lookup
// keys, spaces included, so they must stay exactly as they are.
const eng::Template* hitEffectTemplate(bool attack) {
    static const eng::Template blue{"hit - blue 1",
                                    [](eng::GameObject& root) { buildHit(root, true); }};
    static const eng::Template pink{"hit - pink 1",
                                    [](eng::GameObject& root) { buildHit(root, false); }};
    return attack ? &blue : &pink;
}

} // namespace content::world
