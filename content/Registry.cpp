#include "content/Registry.h"

#include "engine/core/Layers.h"
#include "engine/render/SortingLayers.h"

namespace content {

void registerLayers() {
    using eng::Layers;
    Layers::reset();
    Layers::define(8, layer::Floor);
    Layers::define(9, layer::Player);
    Layers::define(10, layer::PlayerAttack);
    Layers::define(11, layer::Enemy);
    Layers::define(12, layer::EnemyFoot);
    Layers::define(13, layer::PickUp);
    Layers::define(14, layer::PickUpFoot);
    Layers::define(15, layer::UnTouchObject);

    // Start from "nothing touches" and allow exactly the pairs the game plays with.
    for (int a = 0; a < Layers::kMaxLayers; ++a)
        for (int b = 0; b < Layers::kMaxLayers; ++b)
            Layers::setCollision(a, b, false);
    auto allow = [](const char* a, const char* b) {
        Layers::setCollision(Layers::layer(a), Layers::layer(b), true);
    };
    allow(layer::Default, layer::Default);
    allow(layer::Default, layer::Floor);
    allow(layer::Floor, layer::Player);        // running and landing
    allow(layer::Floor, layer::EnemyFoot);     // enemies stand on floors
    allow(layer::Floor, layer::PickUpFoot);    // stars and cartridges bounce
    allow(layer::Player, layer::Enemy);        // the leader's hit
    allow(layer::Player, layer::PickUp);       // stars, crystals, the goal
    allow(layer::PlayerAttack, layer::Enemy);  // attacks and stomps
    allow(layer::PlayerAttack, layer::PickUp); // stomping collects stars
    // UnTouchObject touches nothing at all.

    eng::SortingLayers::define({sorting::Background, sorting::Floor, sorting::Default,
                                sorting::Item, sorting::Enemy, sorting::Player, sorting::Effect,
                                sorting::Front});
}

} // namespace content
