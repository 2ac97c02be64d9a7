// Lookups the party's behaviours make once, at creation: scene objects by name, children by
// name, components on them. A missing piece is one clear log line naming who looked for what,
// and the caller carries on without it.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace party {

/// The active object named `name` in the scene of `self`'s object, or nullptr (logged).
eng::GameObject* findSceneObject(const eng::Component& self, std::string_view name);

/// The component T on the scene object named `name`, or nullptr (logged).
template <class T> T* findSceneComponent(const eng::Component& self, std::string_view name);

/// The direct child of `self`'s object named `name` (active or not), or nullptr (logged).
eng::GameObject* findChildObject(const eng::Component& self, std::string_view name);

/// Logs that `self` misses `what`; the line names the component and its object.
void reportMissing(const eng::Component& self, std::string_view what);

template <class T> T* findSceneComponent(const eng::Component& self, std::string_view name) {
    eng::GameObject* obj = findSceneObject(self, name);
    if (!obj) return nullptr;
    T* c = obj->getComponent<T>();
    if (!c) reportMissing(self, std::string("a component on '") + std::string(name) + "'");
    return c;
}

} // namespace party
