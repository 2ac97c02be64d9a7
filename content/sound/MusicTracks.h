// The game's music: one looping piece per map, the home screen's and the credits', in the order
// of the music player's table.
#pragma once

#include "content/sound/Song.h"

#include <vector>

namespace content::sound {

/// The ten songs, indexed like BGMAudioManagerScript::BGM_TYPE.
const std::vector<Song>& musicTracks();

} // namespace content::sound
