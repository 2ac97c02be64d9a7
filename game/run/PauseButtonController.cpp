#include "game/run/PauseButtonController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/state/Controls.h"

void PauseButtonController::awake() {
    image_ = gameObject().getComponent<eng::Image>();
    button_ = gameObject().getComponent<eng::Button>();
    showAsFocus(false);
    if (!image_)
        eng::Log::error("PauseButtonController: no image on '" + gameObject().name() + "'");
    if (eng::GameObject* panel = background.get())
        panel->setActive(false);
    else
        eng::Log::error("PauseButtonController: 'background' is not set in the scene");
}

void PauseButtonController::onApplicationPause(bool /*paused*/) {
    setPauseStatus(true);
}

void PauseButtonController::update() {
    if (controls::pausePressed() && isActiveAndEnabled()) onPauseButtonPressed();
}

void PauseButtonController::onPauseButtonPressed() {
    // Any other scale than exactly 1 counts as paused.
    setPauseStatus(eng::Time::timeScale() == 1.0f);
}

void PauseButtonController::setPauseStatus(bool status) {
    eng::Time::setTimeScale(status ? 0.0f : 1.0f);
    if (eng::Image* img = image_.get()) img->sprite = status ? playimage : pauseimage;
    if (eng::GameObject* panel = background.get()) panel->setActive(status);
    showAsFocus(status);
}

void PauseButtonController::showAsFocus(bool paused) {
    // Running, a pad's A is the jump and Start pauses: the button is no place for the focus.
    // Paused, it is the resume, where a pad player's focus starts on the panel.
    if (eng::Button* b = button_.get()) {
        b->navigable = paused;
        b->defaultFocus = paused;
    }
}
