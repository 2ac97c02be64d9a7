/*
 * Resolves the party by a search for its object name, and a map container by climbing to the
 * caller's root object and looking there. Both log a failure and still return null, so callers
 * have to test the result.
 */
#include "game/world/WorldLookup.h"
#include "game/Names.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/party/PartyController.h"

#include <string>

namespace WorldLookup {

PartyController* findParty(std::string_view who) {
    eng::GameObject* obj = eng::GameObject::find(names::object::PartyController);
    // An absent object and an object without the component end in the same null and the same
    // message.
    PartyController* party = obj ? obj->getComponent<PartyController>() : nullptr;
    if (!party)
        eng::Log::error(std::string(who) +
                        ": no PartyController in the scene; the party is ignored");
    return party;
}

eng::GameObject* findContainer(eng::GameObject& self, std::string_view name, std::string_view who) {
    eng::GameObject* root = self.root();
    eng::GameObject* found = root ? root->findChild(name) : nullptr;
    if (!found)
        eng::Log::error(std::string(who) + " '" + self.name() + "': the map object '" +
                        (root ? root->name() : std::string("?")) + "' has no container '" +
                        std::string(name) + "'");
    return found;
}

} // namespace WorldLookup
