// Lookups shared by the behaviours of the world: the party by its object name, and the containers
// on the root of the map object. Every lookup is checked; a missing object is one clear log line
// naming who asked, never a crash.
#pragma once

#include <string_view>

namespace eng {
class GameObject;
}

class PartyController;

namespace WorldLookup {

/// The party on the object named "PartyController", or nullptr with an error naming `who`.
PartyController* findParty(std::string_view who);
/// The direct child `name` of the topmost object of `self`'s hierarchy (a container of the map
/// object), or nullptr with an error naming `who`.
eng::GameObject* findContainer(eng::GameObject& self, std::string_view name, std::string_view who);

} // namespace WorldLookup
