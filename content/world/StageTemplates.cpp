// The map objects "Stage_<Map>": the floor generator with the map's segments, enemies,
// obstacles and crystal, over the five containers the map's objects find by name. Also the
// world's content module, which registers every world template by name.
#include "content/Module.h"
#include "content/world/WorldTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/world/StageObjectController.h"

#include <array>
#include <string>

namespace content::world {
namespace {

// Indexed by map number, in the same order as the other per-map tables. The spelling ends up in
// template names such as "Stage_Catsle", so altering an entry here renames that map's object,
// background, floors and obstacles together.
const char* kStageNames[kStageCount] = {"Meadow", "Swamp",   "Cave",   "Desert",
                                        "Snow",   "Volcano", "Forest", "Catsle"};

void buildStage(eng::GameObject& root, int stage) {
    for (const char* container : {"Floor", "Enemy", "Obstacle", "FriendCrystal", "PointStar"})
        root.scene()->createObject(container, &root);
    auto* soc = root.addComponent<StageObjectController>();
    // Pushed in kind order, so a position in the list equals the floor kind: 0 is the long segment
    // and 3 the goal.
    for (int k = 0; k < kFloorKinds; ++k)
        soc->floorobjects.push_back(floorTemplate(stage, k));
    int n = 0;
    // Lists with two kinds are padded with -1, so only the first n entries may be read. The second
    // map gives n = 2, which keeps its -1 from being turned into a null template in the list.
    const int* kinds = stageEnemies(stage, &n);
    for (int i = 0; i < n; ++i)
        soc->enemys.push_back(enemyTemplate(kinds[i]));
    for (int i = 0; i < obstacleCount(stage); ++i)
        soc->obstacles.push_back(obstacleTemplate(stage, i));
    soc->friendcrystal = crystalTemplate();
}

} // namespace

const char* stageName(int stage) {
    return stage >= 0 && stage < kStageCount ? kStageNames[stage] : "?";
}

const eng::Template* stageTemplate(int stage) {
    static const auto templates = [] {
        std::array<eng::Template, kStageCount> t;
        for (int s = 0; s < kStageCount; ++s)
            t[size_t(s)] = {std::string("Stage_") + kStageNames[s],
                            [s](eng::GameObject& root) { buildStage(root, s); }};
        return t;
    }();
    if (stage < 0 || stage >= kStageCount) return nullptr;
    return &templates[size_t(stage)];
}

// Walks the maps and adds what belongs to each, then the five templates that all maps share.
// Enemies are reached through the map lists, and each of the seventeen kinds stands in exactly one
// list, so each is added once. A new kind must be put in a map's list to be registered, and one
// listed on two maps would be added twice.
void registerTemplates() {
    for (int s = 0; s < kStageCount; ++s) {
        eng::Resources::add(stageTemplate(s));
        eng::Resources::add(backgroundTemplate(s));
        for (int k = 0; k < kFloorKinds; ++k)
            eng::Resources::add(floorTemplate(s, k));
        for (int i = 0; i < obstacleCount(s); ++i)
            eng::Resources::add(obstacleTemplate(s, i));
        int n = 0;
        const int* kinds = stageEnemies(s, &n);
        for (int i = 0; i < n; ++i)
            eng::Resources::add(enemyTemplate(kinds[i]));
    }
    eng::Resources::add(starTemplate());
    eng::Resources::add(crystalTemplate());
    eng::Resources::add(crystalFlashTemplate());
    eng::Resources::add(hitEffectTemplate(true));
    eng::Resources::add(hitEffectTemplate(false));
}

} // namespace content::world

PARTYLINE_CONTENT_MODULE(world_templates, 300) {
    content::world::registerTemplates();
}
