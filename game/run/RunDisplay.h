// Showing and hiding the run screen's pieces. The display's references are set in the scene and
// may be missing in a broken scene; the controllers report that once at creation, so these helpers
// quietly skip what is not there.
#pragma once

#include "engine/core/Component.h"

namespace run_display {

/// Shows or hides the object itself.
inline void setShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
    if (eng::GameObject* o = obj.get()) o->setActive(shown);
}

/// Shows or hides the object that carries the component.
template <class T> void setShown(const eng::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject().setActive(shown);
}

/// Whether the object that carries the component is shown.
template <class T> bool isShown(const eng::Ref<T>& component) {
    T* c = component.get();
    return c && c->gameObject().activeSelf();
}

} // namespace run_display
