// A map's scrolling background: BackgroundController over four layers of parallax sheets, far
// (pale) to near (saturated), 2, 2, 3 and 3 sheets each.
#include "content/Tuning.h"
#include "content/world/WorldLook.h"
#include "content/world/WorldTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/world/BackgroundController.h"

#include <array>
#include <string>

namespace content::world {
namespace {

namespace tw = content::tuning::world;

void buildBackground(eng::GameObject& root, int stage) {
    auto* bc = root.addComponent<BackgroundController>();
    for (int i = 0; i < BackgroundController::LAYER_COUNT; ++i) {
        eng::GameObject* layer = root.scene()->createObject("Layer" + std::to_string(i), &root);
        layer->transform().setLocalPosition({0, look::layerHeight(i), tw::kBackgroundLayerZ[i]});
        for (int s = 0; s < bc->sheets_number[size_t(i)]; ++s) {
            eng::GameObject* sheet = root.scene()->createObject("Sheet" + std::to_string(s), layer);
            eng::GameObject* picture = sheet;
            if (tw::kBackgroundPictureShift[i] != 0) {
                // The sheet itself stays where the rules put it; only its picture is shifted.
                picture = root.scene()->createObject("Picture", sheet);
                picture->transform().setLocalPosition({tw::kBackgroundPictureShift[i], 0, 0});
            }
            look::sheet(*picture, stage, i, s);
        }
        bc->backgroundobj[size_t(i)] = layer;
    }
}

} // namespace

const eng::Template* backgroundTemplate(int stage) {
    static const auto templates = [] {
        std::array<eng::Template, kStageCount> t;
        for (int s = 0; s < kStageCount; ++s)
            t[size_t(s)] = {std::string("StageBackground_") + stageName(s),
                            [s](eng::GameObject& root) { buildBackground(root, s); }};
        return t;
    }();
    if (stage < 0 || stage >= kStageCount) return nullptr;
    return &templates[size_t(stage)];
}

} // namespace content::world
