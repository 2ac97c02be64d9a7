#include "content/art/world/BackgroundMaps.h"
#include "content/art/world/WorldArtBuild.h"

#include <string>

namespace content::art::world::build {

eng::VectorArt backgroundSheet(int stage, int layer, int sheetIndex) {
    const StagePalette& pal = stagePalette(stage);
    eng::VectorArt art;
    art.name = std::string("Background_") + stageName(stage) + "_" + std::to_string(layer) + "_" +
               std::to_string(sheetIndex);
    // Outlines show the same width on screen on every layer; the two far layers have none, as
    // haze softens every edge at a distance.
    float line = 0;
    eng::Color ink = kit::kInk;
    if (layer == 2) {
        line = 0.075f / kLayerParallax[2];
        ink = kit::shade(pal.layer[2], 0.5f, kit::kWorldShade);
    } else if (layer == 3) {
        // Softer than the play plane's ink, so floors and enemies always read first.
        line = 0.07f / kLayerParallax[3];
        ink = kit::shade(pal.layer[3], 0.55f, kit::kWorldShade);
    }
    bg::Sheet sheet{stage,
                    layer,
                    sheetIndex,
                    kSheetSpacing[layer],
                    pal,
                    art,
                    kit::Scatter(uint32_t(stage * 1000 + layer * 100 + sheetIndex * 7 + 1)),
                    line,
                    ink};
    switch (stage) {
    case 0:
        bg::meadow(sheet);
        break;
    case 1:
        bg::swamp(sheet);
        break;
    case 2:
        bg::cave(sheet);
        break;
    case 3:
        bg::desert(sheet);
        break;
    case 4:
        bg::snow(sheet);
        break;
    case 5:
        bg::volcano(sheet);
        break;
    case 6:
        bg::forest(sheet);
        break;
    default:
        bg::catsle(sheet);
        break;
    }
    return art;
}

} // namespace content::art::world::build
