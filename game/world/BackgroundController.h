// The scrolling background of a map: four layers of picture sheets laid side by side. A sheet
// that has fallen far enough behind the party leader jumps forward by the length of its whole
// layer, so a few sheets make an endless strip; the nearest layer also takes the leader's height
// each time one of its sheets jumps.
#pragma once

#include "engine/core/Component.h"

#include <array>

class PartyController;

class BackgroundController : public eng::Behaviour {
public:
    static constexpr int LAYER_COUNT = 4;

    const char* typeName() const override { return "BackgroundController"; }

    /// Set in the template: the layers, farthest (0) to nearest (3); each layer's children are
    /// its sheets.
    std::array<eng::Ref<eng::GameObject>, LAYER_COUNT> backgroundobj;
    /// How far (in x) a sheet may fall behind the leader before it is recycled.
    std::array<float, LAYER_COUNT> delete_distance;
    /// Spacing of the sheets in a layer.
    std::array<float, LAYER_COUNT> move_ditance;
    /// Number of sheets in a layer.
    std::array<int, LAYER_COUNT> sheets_number;
    eng::Ref<PartyController> pc;

    BackgroundController();

    /// Finds the party, then setFirstBackground().
    void awake() override;
    /// checkBackground().
    void update() override;

    /// Lays each layer's sheets side by side from x = 0 at the layer's height and depth.
    void setFirstBackground();
    /// Recycles the sheets that fell behind (only while a run's map is set up or in play).
    void checkBackground();
};
