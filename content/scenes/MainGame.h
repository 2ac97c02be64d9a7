// The run scene "MainGame": its settings, and the run screen's display as the scene builds and
// wires it (tests build the same display around a run controller of their own).
#pragma once

#include "content/ui/RunHud.h"

class BGMAudioManagerScript;
class MainGameController;
class SEAudioManagerScript;

namespace content {

/// Setting: the run scene carries the debugging aid that adds a random member on the C key.
constexpr const char* kDebugAddCharaSetting = "debug.addChara";

/// Defines the run scene's settings (before a settings file is read).
void defineMainGameSettings();

/// The heads-up display and the pause panel of a run scene.
struct RunDisplay {
    hud::RunHud hud;
    hud::PausePanel panel;
};

/// Builds the display into `scene` and wires it: the run controller's display references and the
/// magical button, and the display behaviours (mileage, stars and banner, flash, play buttons'
/// looks, pause button, settings panel). The scene adds the party's inputs to the play buttons.
RunDisplay buildRunDisplay(eng::Scene& scene, MainGameController& game,
                           BGMAudioManagerScript* music, SEAudioManagerScript* effects);

} // namespace content
