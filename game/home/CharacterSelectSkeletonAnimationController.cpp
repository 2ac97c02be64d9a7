/*
 * Tints a card's figure each frame from the unlock table, so a purchase shows without any
 * notification; with no figure found in awake, update does nothing.
 */
#include "game/home/CharacterSelectSkeletonAnimationController.h"

#include "engine/core/Log.h"

void CharacterSelectSkeletonAnimationController::awake() {
    skeletongraphic = gameObject().getComponent<eng::SkeletonGraphic>();
    if (!skeletongraphic)
        eng::Log::warning("CharacterSelectSkeletonAnimationController: no figure on '" +
                          gameObject().name() + "'");
}

void CharacterSelectSkeletonAnimationController::update() {
    eng::SkeletonGraphic* g = skeletongraphic.get();
    if (!g) return;
    const auto& level = GlobalController::characterlevel;
    // A negative charanum becomes a huge size_t and fails the bound check, so the card is drawn
    // locked.
    const bool open = size_t(charanum) < level.size() && level[size_t(charanum)] != 0;
    g->color = open ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
}
