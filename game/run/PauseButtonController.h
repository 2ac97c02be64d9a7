// The pause button. Pausing is the engine's time scale: 0 stops physics, delayed calls and game
// time, 1 runs them. While paused the button shows the resume picture and the pause panel is
// open. The game also pauses itself whenever the application goes to the background or comes
// back, so a returning player finds it waiting.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace eng {
class Button;
class Image;
} // namespace eng

class PauseButtonController : public eng::Behaviour {
public:
    const char* typeName() const override { return "PauseButtonController"; }

    // Set in the scene.
    /// Shown on the button while paused (resume).
    eng::SpriteRef playimage;
    /// Shown on the button while running (pause).
    eng::SpriteRef pauseimage;
    /// The pause panel; active only while paused.
    eng::Ref<eng::GameObject> background;

    /// Closes the panel; finds the button's own image.
    void awake() override;
    /// Both ways (to the background and back) pause the game.
    void onApplicationPause(bool paused) override;

    /// The pause keys (Escape, P) and a pad's Start press the button.
    void update() override;
    /// The button's handler: pauses a running game, resumes a paused one.
    void onPauseButtonPressed();
    /// true: time scale 0, resume picture, panel open. false: time scale 1, pause picture,
    /// panel closed.
    void setPauseStatus(bool status);

private:
    void showAsFocus(bool paused);
    eng::Ref<eng::Image> image_;
    eng::Ref<eng::Button> button_;
};
