// The pictures of the home screen, the result screen, the ranking board and the account scenes,
// in the house style (flat fills, one soft shade, a dark outline). Each picture is made once and
// shared; call from the main thread.
#pragma once

#include "engine/render/Sprite.h"

#include <memory>

namespace eng {
class SkeletonData;
}

namespace content::homeart {

/// The home screen's backdrop, 1920 x 1080: a morning sky with rays behind the selection point,
/// clouds and rolling hills.
eng::SpriteRef homeBackground();
/// The result screen's backdrop, 1920 x 1080: an evening sky with streamers of light.
eng::SpriteRef resultBackground();
/// The account scenes' backdrop, 1920 x 1080: a calm night sky.
eng::SpriteRef accountBackground();
/// The stage the selected card stands on: a round, glowing platform, 3 wide and 1 tall.
eng::SpriteRef pedestal();

// Button icons, about one unit across, centred.
eng::SpriteRef trophyIcon();
eng::SpriteRef accountIcon();
eng::SpriteRef shieldIcon();
eng::SpriteRef chatIcon();
eng::SpriteRef videoIcon();
eng::SpriteRef chevronIcon(bool right);
/// A little film reel with a star: the rewarded video offer.
eng::SpriteRef rewardVideoIcon();
/// The other game's mark: a plum with a leaf.
eng::SpriteRef plumvaleMark();
/// A crown for the top three rows of a board.
eng::SpriteRef crownIcon();

/// The figures of the two special cards (the reset card and the credits scroll), floating in an
/// "Idle" loop; feet (the bottom of the float) at the origin, about 2 units tall like the
/// characters. `card` is CHARANUM InitializeCard or Credit; anything else: nullptr.
std::shared_ptr<const eng::SkeletonData> specialCardFigure(int card);

} // namespace content::homeart
