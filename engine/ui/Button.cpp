#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Button::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool Button::press() {
    if (!isInteractable()) return false;
    // A handler may add handlers or switch scenes; the press runs the list as it was.
    std::vector<std::function<void()>> handlers = onClick;
    for (auto& h : handlers)
        if (h) h();
    return true;
}

UiGraphic* Button::graphic() const {
    if (UiGraphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<UiGraphic>();
}

Color Button::stateColor() const {
    if (!isInteractable()) return disabledColor;
    return held_ ? pressedColor : normalColor;
}

} // namespace eng
