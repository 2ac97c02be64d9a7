// The run screen's star counter and map name banner. The banner shows the map's name (and, from
// the second visit in a run, how often the map has been reached) and hides itself when its
// appearance animation ends (MapNameTextController).
#pragma once

#include "engine/core/Component.h"
#include "game/state/GlobalController.h"

#include <array>
#include <string>

namespace eng {
class Label;
}

class GamePlayUIController : public eng::Behaviour {
public:
    const char* typeName() const override { return "GamePlayUIController"; }

    /// Set in the scene: the stars won in this run.
    eng::Ref<eng::Label> getpointstartext;
    /// Set in the scene: the map name banner.
    eng::Ref<eng::Label> MapNameText;
    /// Map names by STAGE (the Japanese row).
    std::array<std::string, GlobalController::STAGE_COUNT> mapname;
    /// Map names by STAGE for an English player.
    std::array<std::string, GlobalController::STAGE_COUNT> englishmapname;

    GamePlayUIController();

    /// Shows the banner with the map's name.
    void start() override;
    void update() override;

    /// Shows the stars won in this run.
    void refleshGetPointStar();

    /// The LANG the banner was written in (-1: not yet).
    int32_t bannerlang = -1;

    /// The banner text for `stage` reached for the `clearCount`-th time in this run, in the
    /// player's language.
    std::string mapNameText(GlobalController::STAGE stage, int32_t clearCount) const;
};
