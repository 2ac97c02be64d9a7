/*
 * Writes the map name banner at start and the star counter every frame. The language the banner
 * was written in is remembered, so update rewrites the text only after a switch. Both writers take
 * the stage and its visit count from the shared run state and pass them through mapNameText.
 */
#include "game/run/GamePlayUIController.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"

using GC = GlobalController;

GamePlayUIController::GamePlayUIController()
    : mapname{"草原（Meadow）",    "沼 （Swamp）",    "洞窟（Cave）",   "砂漠（Desert）",
              "雪原（SnowField）", "火山（Volcano）", "森林（Forest）", "城内（Catsle）"},
      englishmapname{"Meadow",    "Swamp",   "Cave",   "Desert",
                     "Snowfield", "Volcano", "Forest", "Castle"} {}

std::string GamePlayUIController::mapNameText(GlobalController::STAGE stage,
                                              int32_t clearCount) const {
    // A stage outside the table falls back to entry 0; a negative one turns into a huge size_t and
    // lands there too.
    size_t i = size_t(stage) < mapname.size() ? size_t(stage) : 0;
    // Counts below 2 leave this empty: in English, count 1 gives "Cave" and count 3 gives "Cave
    // 3".
    const std::string count = clearCount >= 2 ? std::to_string(clearCount) : std::string();
    if (GC::langsetting == GC::ENGLISH)
        return count.empty() ? englishmapname[i] : englishmapname[i] + " " + count;
    // Every map starts a run at 1, so the first visit shows the name and a trailing space.
    return mapname[i] + " " + count;
}

void GamePlayUIController::start() {
    if (!getpointstartext)
        eng::Log::error("GamePlayUIController: 'getpointstartext' is not set in the scene");
    eng::Label* banner = MapNameText.get();
    if (!banner) {
        eng::Log::error("GamePlayUIController: 'MapNameText' is not set in the scene");
        return;
    }
    size_t stage = size_t(GC::nowstage) < GC::mapclearcnt.size() ? size_t(GC::nowstage) : 0;
    banner->text = mapNameText(GC::nowstage, GC::mapclearcnt[stage]);
    // Stays at -1 when the banner is missing, which keeps update from trying to rewrite it.
    bannerlang = GC::langsetting;
    banner->gameObject().setActive(true);
}

void GamePlayUIController::update() {
    refleshGetPointStar();
    // The pause panel can switch the language while the banner is still up.
    if (bannerlang >= 0 && bannerlang != GC::langsetting) {
        if (eng::Label* banner = MapNameText.get()) {
            size_t stage = size_t(GC::nowstage) < GC::mapclearcnt.size() ? size_t(GC::nowstage) : 0;
            banner->text = mapNameText(GC::nowstage, GC::mapclearcnt[stage]);
        }
        // Recorded even when the banner is gone, so each switch is handled once.
        bannerlang = GC::langsetting;
    }
}

void GamePlayUIController::refleshGetPointStar() {
    if (eng::Label* l = getpointstartext.get()) l->text = std::to_string(GC::getstarcnt);
}
