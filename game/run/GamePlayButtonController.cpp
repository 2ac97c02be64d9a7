/*
 * Fades the button's image and the icon on its first child. The look is set once at start; after
 * that each press, from the key or the button's handler, takes some alpha off the image's current
 * colour and copies the result to the icon.
 */
#include "game/run/GamePlayButtonController.h"

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "game/state/Controls.h"
#include "game/state/GlobalController.h"

eng::Image* GamePlayButtonController::image() const {
    return gameObject().getComponent<eng::Image>();
}

eng::Image* GamePlayButtonController::childImage() const {
    auto& children = gameObject().children();
    return children.empty() ? nullptr : children.front()->getComponent<eng::Image>();
}

void GamePlayButtonController::start() {
    eng::Image* img = image();
    if (!img) {
        eng::Log::error("GamePlayButtonController: no image on '" + gameObject().name() + "'");
        return;
    }
    color = img->color;
    eng::Image* icon = childImage();
    if (!icon)
        eng::Log::error("GamePlayButtonController: '" + gameObject().name() +
                        "' has no first child with an image");
    // Later maps: invisible but still taking taps. The icon takes the button's own colour.
    bool hint = GlobalController::nowgamemode == GlobalController::MODE_GAME_PREPARE;
    img->color = color.withAlpha(hint ? HINT_ALPHA : 0.0f);
    if (icon) icon->color = color.withAlpha(hint ? 1.0f : 0.0f);
}

void GamePlayButtonController::update() {
    // A key value other than N counts as the attack button.
    if (key == N ? controls::jumpPressed() : controls::attackPressed()) onButtonPressed();
}

void GamePlayButtonController::onButtonPressed() {
    eng::Image* img = image();
    if (!img) return;
    // Read back from the image so that presses add up: 0.4, then 0.3, then 0.2 on the first map.
    color = img->color;
    color.a -= PRESS_FADE;
    img->color = color;
    if (eng::Image* icon = childImage()) icon->color = color;
}
