// The run screen's user interface, built into the run scene: the heads-up display (mileage panel
// and bar, total mileage, star counter, quest box, combo counter, map name banner, magical gauge
// and button, the two play buttons, the pause button), the magical flash and the pause panel.
// The builders name every object as the game's components and input scripts expect and hand
// back what the scene wires to its controllers.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Button;
class Image;
class Label;
class Slider;
} // namespace eng

namespace content::hud {

/// What the heads-up display gives the run controller and the display behaviours.
struct RunHud {
    eng::GameObject* canvas = nullptr;
    eng::Slider* remainmileagebar = nullptr;
    eng::Label* goalmileagetext = nullptr;
    eng::Label* mileagetext = nullptr;
    eng::Label* getpointstartext = nullptr;
    eng::Label* combotext = nullptr;
    eng::Label* MapNameText = nullptr;
    eng::Slider* magicalgauge = nullptr;
    eng::Button* magicalbutton = nullptr;
    eng::GameObject* MagicalPowerFlash = nullptr;
    eng::Label* questtext = nullptr;
    eng::Label* questprogresstext = nullptr;
    eng::Label* questslashtext = nullptr;
    eng::Label* questparamtext = nullptr;
    eng::Label* questrewardtext = nullptr;
    eng::GameObject* questcompletetext = nullptr;
    eng::GameObject* questnewtext = nullptr;
    eng::Button* jumpButton = nullptr;   // "pushJumpButton"
    eng::Button* attackButton = nullptr; // "pushAttackButton"
    eng::Button* pauseButton = nullptr;  // "onPauseButtonPressed"
    // The start prompt of a new run: a title and a bubble per step above its play button.
    eng::GameObject* startPrompt = nullptr;
    eng::GameObject* startPromptJump = nullptr;
    eng::GameObject* startPromptJumpDone = nullptr;
    eng::GameObject* startPromptAttack = nullptr;
    eng::GameObject* startPromptAttackDone = nullptr;
};

/// What the pause panel gives its controller.
struct PausePanel {
    eng::GameObject* background = nullptr; // the panel's root, shown only while paused
    eng::Image* AudioImage = nullptr;
    eng::Image* SeImage = nullptr;
    eng::Image* VibrationImage = nullptr;
    eng::Button* audioButton = nullptr;     // "onAudioButtonPressed"
    eng::Button* seButton = nullptr;        // "onSeButtonPressed"
    eng::Button* vibrationButton = nullptr; // "onVibrationButtonPressed"
    eng::Button* languageButton = nullptr;  // "onLanguageButtonPressed"
    eng::Label* languageCaption = nullptr;  // names the language it switches to
    eng::Button* retryButton = nullptr;     // "onRetryButtonPressed"
    eng::Button* homeButton = nullptr;      // "onReturnToHomeButtonPressed"
};

/// Builds the heads-up display on a canvas of its own, and the pause button on a canvas above
/// every other one (it stays pressable while the pause panel is open). The labels start with the
/// texts the controllers expect to read back (the combo counter a decimal number).
RunHud buildRunHud(eng::Scene& scene);

/// Builds the pause panel (active; its controller closes it at creation) on a canvas between the
/// heads-up display and the pause button.
PausePanel buildPausePanel(eng::Scene& scene);

} // namespace content::hud
