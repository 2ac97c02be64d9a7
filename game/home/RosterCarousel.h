// The home screen's roster look: each card (its backdrop and its figure) grows as it nears the
// selection point and shrinks as it moves away, so the row reads as a carousel with the chosen
// card in front. Purely visual: positions, selection and presses are untouched (presses follow
// the scaled card, as the player sees it).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <vector>

class RosterCarousel : public eng::Behaviour {
public:
    /// The row's scrolling content.
    eng::Ref<eng::RectTransform> content;
    /// Content x that puts card 0 at the selection point, and the distance between cards.
    float firstCardX = -480, spacing = 200;
    /// Scale of a card at the selection point and far from it.
    float frontScale = 1.4f, farScale = 0.8f;
    /// Distance over which a card shrinks from front to far, UI units.
    float falloff = 190;

    struct Card {
        eng::Ref<eng::GameObject> backdrop;
        eng::Ref<eng::GameObject> figure;
        /// -1 mirrors the figure (the figures face left in their art).
        float figureFacing = -1;
    };
    /// In card order.
    std::vector<Card> cards;

    /// The scale of a card `distance` UI units from the selection point.
    float scaleAt(float distance) const;

    void lateUpdate() override;

    const char* typeName() const override { return "RosterCarousel"; }
};
