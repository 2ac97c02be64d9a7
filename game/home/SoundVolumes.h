// Where the two players keep their volumes between scenes: the music and effect volumes of the
// game-state record (both 0.1 at first, kept in the save file). The players reach them only
// through here.
#pragma once

namespace SoundVolumes {

/// The music volume of the game-state record.
float& bgm();
/// The effect volume of the game-state record.
float& se();
/// Back to the start values (tests).
void restoreStartValues();

} // namespace SoundVolumes
