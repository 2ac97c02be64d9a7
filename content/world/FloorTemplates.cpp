// Floor segments: a solid, bevelled box on the floor layer (tag "Floor") that the generator
// measures, the map's block picture, and on the goal segment the goal gate.
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/world/WorldLook.h"
#include "content/world/WorldTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "game/world/FloorJointController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageGoalController.h"

#include <array>
#include <string>

namespace content::world {
namespace {

namespace tw = content::tuning::world;

// Indexed by floor kind, in the same order as kFloorHalfWidth. The words become part of the
// registered template names, so changing one changes the name a lookup must use.
const char* kKindNames[kFloorKinds] = {"Long", "Middle", "Short", "Goal"};

void buildGoalGate(eng::GameObject& segment, int stage) {
    eng::GameObject* gate = segment.scene()->createObject("GoalGate", &segment);
    gate->setTag(tag::GoalGate);
    gate->setLayer(layer::PickUp);
    // The segment's origin is the centre of its box, so half the height lifts the gate's origin to
    // the floor's top. The trigger's own offset then rests its bottom edge there: in segment units
    // it spans 1.5 to 6.5.
    gate->transform().setLocalPosition({0, tw::kFloorHalfHeight, 0});
    gate->addComponent<eng::BoxCollider2D>(eng::Vec2{tw::kGoalGateWidth, tw::kGoalGateHeight},
                                           eng::Vec2{0, tw::kGoalGateHeight / 2})
        ->setTrigger(true);
    gate->addComponent<StageGoalController>();
    look::goalGate(*gate, stage);
}

void buildSegment(eng::GameObject& root, int stage, int kind) {
    const float e = tw::kFloorHalfWidth[kind];
    const float h = tw::kFloorHalfHeight;
    const float b = tw::kFloorCornerBevel;
    root.setTag(tag::Floor);
    root.setLayer(layer::Floor);
    // Six points, counter-clockwise from the bottom left, centred on the origin; only the top
    // corners are cut. For a long segment the right side ends at (20, 1.35) and the top begins at
    // (19.85, 1.5), leaving 39.7 units of flat top. The bevel must stay smaller than the
    // half-width and the height, or the outline would cross itself.
    root.addComponent<eng::PolygonCollider2D>(std::vector<std::vector<eng::Vec2>>{
        {{-e, -h}, {e, -h}, {e, h - b}, {e - b, h}, {-e + b, h}, {-e, h - b}}});
    look::floor(root, stage, kind, {2 * e, 2 * h});
    // The seam at the right end, shown while the next block continues from this one.
    eng::GameObject* joint = root.scene()->createObject("FloorJoint", &root);
    joint->transform().setLocalPosition({e, 0, 0});
    look::floorJoint(*joint, stage, 2 * h);
    joint->addComponent<FloorJointController>()->segment = &root;
    root.addComponent<FloorObjectController>();
    if (kind == FloorObjectController::GOAL) buildGoalGate(root, stage);
}

} // namespace

const eng::Template* floorTemplate(int stage, int kind) {
    // The table is filled on the first call and lives until the program ends, so returned pointers
    // stay valid and can be stored. Each builder captures its map and kind by value because the
    // loop variables are gone by the time it runs.
    static const auto templates = [] {
        std::array<std::array<eng::Template, kFloorKinds>, kStageCount> t;
        for (int s = 0; s < kStageCount; ++s)
            for (int k = 0; k < kFloorKinds; ++k)
                t[size_t(s)][size_t(k)] = {
                    std::string("World_Floor_") + stageName(s) + "_" + kKindNames[k],
                    [s, k](eng::GameObject& root) { buildSegment(root, s, k); }};
        return t;
    }();
    if (stage < 0 || stage >= kStageCount || kind < 0 || kind >= kFloorKinds) return nullptr;
    return &templates[size_t(stage)][size_t(kind)];
}

} // namespace content::world
