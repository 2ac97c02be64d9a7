// The on/off sound switches of the pause panel and the home screen. A switch knows two volumes:
// off (0) and on; a saved volume other than the switch's own is not restored.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class Image;
}

struct SoundSwitch {
    /// The volume a sound switch turns on to.
    static constexpr float ON_VOLUME = 0.1f;

    /// Flips a player's volume between off and on (through its setVolome, which stores it in the
    /// game state); returns whether it is on now. The caller saves.
    template <class Player> static bool toggle(Player& player) {
        bool on = player.getVolume() == 0;
        player.setVolome(on ? ON_VOLUME : 0.0f);
        return on;
    }

    /// Shows a switch's picture for on or off.
    static void show(const eng::Ref<eng::Image>& image, bool on, const eng::SpriteRef& onLook,
                     const eng::SpriteRef& offLook);
};
