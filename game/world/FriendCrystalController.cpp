#include "game/world/FriendCrystalController.h"
#include "game/Names.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"

void FriendCrystalController::onTriggerEnter(eng::GameObject& other) {
    if (gameObject().isDestroyed() || !other.compareTag(names::tag::Player)) return;
    // The flash opens where the member touched the crystal, which is also where the joining
    // member appears (it is created at the leader's place).
    if (openflashobj)
        eng::instantiate(openflashobj, other.transform().position());
    else
        eng::Log::warning("FriendCrystalController '" + gameObject().name() +
                          "': no opening flash set; the crystal opens without one");
    eng::GameObject::destroy(&gameObject());
}
