// The pause panel: music, sound-effect, vibration and language switches (each change is saved at
// once),
// retry (a new run) and the way home. Both exits set the time scale back to 1 before they load,
// since it is global and outlives the scene; neither passes through game over, so an abandoned
// run's stars are not added to the total.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/sound/SoundSwitch.h"

namespace eng {
class Image;
class Label;
} // namespace eng

class BGMAudioManagerScript;
class SEAudioManagerScript;

class MainGameSettingPanelController : public eng::Behaviour {
public:
    /// The volume a sound switch turns on to.
    static constexpr float SWITCH_ON_VOLUME = SoundSwitch::ON_VOLUME;

    const char* typeName() const override { return "MainGameSettingPanelController"; }

    // Set in the scene.
    eng::Ref<BGMAudioManagerScript> bgmaudio;
    eng::Ref<SEAudioManagerScript> seaudio;
    eng::Ref<eng::Image> AudioImage;
    eng::SpriteRef AudioOnImage;
    eng::SpriteRef AudioOffImage;
    eng::Ref<eng::Image> SeImage;
    eng::SpriteRef SeOnImage;
    eng::SpriteRef SeOffImage;
    eng::Ref<eng::Image> VibrationImage;
    eng::SpriteRef VibrationOnImage;
    eng::SpriteRef VibrationOffImage;
    /// The language switch's caption: the name of the language it switches to.
    eng::Ref<eng::Label> languagecaption;

    /// InitializeSettingPanel, the first time the panel opens.
    void start() override;

    /// Shows each switch as the current volumes and vibration setting say.
    void InitializeSettingPanel();
    void onAudioButtonPressed();
    void onSeButtonPressed();
    void onVibrationButtonPressed();
    /// Switches between Japanese and English; the run's texts follow at once.
    void onLanguageButtonPressed();
    /// A new run from the start: fresh run state, a new quest, the first map.
    void onRetryButtonPressed();
    /// Back to the home screen.
    void onReturnToHomeButtonPressed();
};
