/*
 * Sets a switch's picture to its on or off look; an empty image reference is skipped.
 */
#include "game/sound/SoundSwitch.h"

#include "engine/ui/Image.h"

void SoundSwitch::show(const eng::Ref<eng::Image>& image, bool on, const eng::SpriteRef& onLook,
                       const eng::SpriteRef& offLook) {
    if (eng::Image* img = image.get()) img->sprite = on ? onLook : offLook;
}
