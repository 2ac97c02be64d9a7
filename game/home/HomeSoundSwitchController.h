// The home screen's music and sound-effect switches, beside the stars: the pause panel's two
// sound switches, so that a player can turn the sound off before a run. Each press flips the
// player's volume between off and on and saves at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
}

class BGMAudioManagerScript;
class SEAudioManagerScript;

class HomeSoundSwitchController : public eng::Behaviour {
public:
    const char* typeName() const override { return "HomeSoundSwitchController"; }

    // Set in the scene.
    eng::Ref<BGMAudioManagerScript> bgmaudio;
    eng::Ref<SEAudioManagerScript> seaudio;
    eng::Ref<eng::Image> AudioImage;
    eng::SpriteRef AudioOnImage;
    eng::SpriteRef AudioOffImage;
    eng::Ref<eng::Image> SeImage;
    eng::SpriteRef SeOnImage;
    eng::SpriteRef SeOffImage;

    /// Shows the switches as the volumes are, once the home screen has loaded the save.
    void start() override;
    void showSwitches();
    void onAudioButtonPressed();
    void onSeButtonPressed();
};
