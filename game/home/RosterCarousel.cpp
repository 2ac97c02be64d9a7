#include "game/home/RosterCarousel.h"

#include <cmath>

float RosterCarousel::scaleAt(float distance) const {
    const float t = distance / std::max(1.0f, falloff);
    return farScale + (frontScale - farScale) * std::exp(-t * t);
}

void RosterCarousel::lateUpdate() {
    eng::RectTransform* c = content.get();
    if (!c) return;
    const float x = c->anchoredPosition.x;
    size_t nearest = 0;
    float nearestDistance = 1e30f;
    for (size_t k = 0; k < cards.size(); ++k) {
        // Card k is at the selection point when x = firstCardX - spacing * k.
        const float distance = std::fabs(x - (firstCardX - spacing * float(k)));
        const float s = scaleAt(distance);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = k;
        }
        if (eng::GameObject* b = cards[k].backdrop.get()) b->transform().setLocalScale({s, s, 1});
        if (eng::GameObject* f = cards[k].figure.get())
            f->transform().setLocalScale({s * cards[k].figureFacing, s, 1});
    }
    // The front card's backdrop covers its neighbours' edges, as its figure does.
    if (!cards.empty())
        if (eng::GameObject* b = cards[nearest].backdrop.get()) b->transform().setAsLastSibling();
}
