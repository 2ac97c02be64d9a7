/*
 * Both finders report a failed lookup through reportMissing and still return nullptr, so callers
 * must test the result.
 */
#include "game/party/PartyLookup.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <string>

namespace party {

// A character on 'Hero' without a body logs "PlayerControllerParent on 'Hero': no Rigidbody2D".
void reportMissing(const eng::Component& self, std::string_view what) {
    eng::Log::warning(std::string(self.typeName()) + " on '" + self.gameObject().name() + "': no " +
                      std::string(what));
}

eng::GameObject* findSceneObject(const eng::Component& self, std::string_view name) {
    eng::Scene* scene = self.gameObject().scene();
    // An object outside any scene counts as not found and gets the same log line.
    eng::GameObject* obj = scene ? scene->find(name) : nullptr;
    if (!obj) reportMissing(self, std::string("scene object '") + std::string(name) + "'");
    return obj;
}

eng::GameObject* findChildObject(const eng::Component& self, std::string_view name) {
    eng::GameObject* obj = self.gameObject().findChild(name);
    if (!obj) reportMissing(self, std::string("child '") + std::string(name) + "'");
    return obj;
}

} // namespace party
