// The game's window icon: the first character's face on a sky-blue tile with a point star, drawn
// from the game's own art.
#pragma once

#include "engine/render/Bitmap.h"

namespace content {

/// The icon as a square picture of `size` pixels.
eng::Bitmap windowIcon(int size = 128);

} // namespace content
