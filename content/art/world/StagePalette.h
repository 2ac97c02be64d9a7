// The colours of each map: sky, the four background layers from pale to saturated, the floor's
// lip and block, and the accents of its details, banners and crystals.
#pragma once

#include "engine/core/Math.h"

namespace content::art::world {

struct StagePalette {
    /// The sky (or the far wall) at its top, halfway up and at the horizon.
    eng::Color skyTop, skyMid, skyHorizon;
    /// Main and detail colour of each background layer, far (0) to near (3). Far layers are
    /// mixed towards the horizon's haze, near ones are the map's full colour.
    eng::Color layer[4];
    eng::Color layerDetail[4];
    /// The floor: its top band (grass, snow, sand, carpet), the bright line just under its top
    /// edge, the block from its top to its depth, and the details drawn on the block.
    eng::Color lip, lipLight;
    eng::Color body, bodyDeep;
    eng::Color detail;
    /// Flowers, banners, gems and glows of the map's pictures.
    eng::Color accent, accent2;
};

/// The palette of `stage` (0..7; the caller has checked the range).
const StagePalette& stagePalette(int stage);
/// The map's name as the game spells it ("Meadow" .. "Catsle"), for picture names.
const char* stageName(int stage);

} // namespace content::art::world
