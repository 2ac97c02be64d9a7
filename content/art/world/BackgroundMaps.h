// Each map's background, one painter per map: given a sheet frame (stage, layer, index, width),
// it paints that sheet of that layer. BackgroundSheets.cpp makes the frame and picks the painter.
#pragma once

#include "content/art/world/BackgroundKit.h"

namespace content::art::world::bg {

void meadow(Sheet& s);
void desert(Sheet& s);
void snow(Sheet& s);
void forest(Sheet& s);
void swamp(Sheet& s);
void cave(Sheet& s);
void volcano(Sheet& s);
void catsle(Sheet& s);

} // namespace content::art::world::bg
