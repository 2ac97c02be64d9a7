/*
 * Instantiates every listed template once at start and destroys each copy straight away.
 */
#include "game/world/ObjectPoolController.h"

#include "engine/core/Template.h"

void ObjectPoolController::start() {
    for (const eng::Template* effect : objects) {
        eng::GameObject* copy = eng::instantiate(effect, {-1000, 1000, 1000});
        eng::GameObject::destroy(copy);
    }
}
