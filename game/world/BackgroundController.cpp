/*
 * Keeps a few picture sheets per layer moving along with the party leader. Waking looks the party
 * up once and lays the sheets out; each update then compares the sheets with the leader's x and
 * moves those left behind. Both steps read the per-layer tables by layer number, so an entry's
 * sheet count and spacing must match the children that layer has in the template.
 */
#include "game/world/BackgroundController.h"

#include "engine/core/Log.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"
#include "game/world/WorldLookup.h"

#include <string>

BackgroundController::BackgroundController()
    : delete_distance{300.0f, 150.0f, 100.0f, 100.0f}, move_ditance{288.0f, 144.0f, 66.0f, 51.2f},
      sheets_number{2, 2, 3, 3} {}

void BackgroundController::awake() {
    pc = WorldLookup::findParty(typeName());
    setFirstBackground();
}

void BackgroundController::update() {
    checkBackground();
}

void BackgroundController::setFirstBackground() {
    for (int i = 0; i < LAYER_COUNT; ++i) {
        eng::GameObject* layer = backgroundobj[size_t(i)].get();
        if (!layer) {
            eng::Log::error("BackgroundController '" + gameObject().name() + "': layer " +
                            std::to_string(i) + " is not set");
            continue;
        }
        const eng::Vec3 base = layer->transform().position();
        float x = 0;
        for (auto& sheet : layer->children()) {
            sheet->transform().setPosition({x, base.y, base.z});
            x += move_ditance[size_t(i)];
        }
    }
}

void BackgroundController::checkBackground() {
    const int mode = GlobalController::nowgamemode;
    if (mode != GlobalController::MODE_GAME_PREPARE && mode != GlobalController::MODE_GAME_PLAYING)
        return;
    if (!pc || pc->nowplayercnt < 1) return;
    const eng::Vec3 p = pc->getPlayerPosition();
    for (int i = 0; i < LAYER_COUNT; ++i) {
        eng::GameObject* layer = backgroundobj[size_t(i)].get();
        if (!layer) continue;
        // The jump equals the length of the whole layer, so a sheet lands one spacing after the
        // last one. In layer 0 that is 288 * 2 = 576: the sheet at 0 moves to 576, right after its
        // neighbour at 288.
        const float jump = move_ditance[size_t(i)] * float(sheets_number[size_t(i)]);
        for (auto& sheet : layer->children()) {
            eng::Transform& t = sheet->transform();
            const eng::Vec3 s = t.position();
            // One jump per frame: a sheet left far behind catches up over several frames.
            if (p.x - s.x > delete_distance[size_t(i)])
                t.setPosition({s.x + jump, i == 3 ? p.y - 1 : s.y, s.z});
        }
    }
}
