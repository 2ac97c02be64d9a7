/*
 * Builds a small stage out of templates made in code, for tests of the floor generator. The
 * templates are function-local statics, built on first use and then shared by every scene.
 * create() instantiates the map template, whose builder makes the containers and hands the
 * generator pointers to the segment and marker templates.
 */
#include "support/WorldTestMap.h"

#include "content/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"

#include <array>
#include <string>

namespace test {
namespace {

// `kind` indexes both `names` and kHalfWidth, so it must be 0 to 3.
eng::Template makeSegment(int kind) {
    static const char* names[4] = {"TestFloorLong", "TestFloorMiddle", "TestFloorShort",
                                   "TestFloorGoal"};
    return {names[kind], [kind](eng::GameObject& root) {
                const float e = WorldTestMap::kHalfWidth[kind];
                const float h = WorldTestMap::kHalfHeight;
                root.setTag(content::tag::Floor);
                root.setLayer(content::layer::Floor);
                // The box is centred on the root: kind 2 has e = 4 and h = 1, so it runs from (-4,
                // -1) to (4, 1), 8 wide and 2 high.
                root.addComponent<eng::PolygonCollider2D>(
                    std::vector<std::vector<eng::Vec2>>{{{-e, -h}, {e, -h}, {e, h}, {-e, h}}});
                root.addComponent<FloorObjectController>();
            }};
}

eng::Template makeMarker(const char* name, const char* tag) {
    // The lambda keeps only the `tag` pointer, so the string must outlive the template.
    return {name, [tag](eng::GameObject& root) { root.setTag(tag); }};
}

} // namespace

const eng::Template* WorldTestMap::enemy() {
    static const eng::Template t = makeMarker("TestEnemy", content::tag::Enemy);
    return &t;
}
const eng::Template* WorldTestMap::obstacle() {
    static const eng::Template t = makeMarker("TestObstacle", content::tag::Obstacle);
    return &t;
}
const eng::Template* WorldTestMap::crystal() {
    static const eng::Template t = makeMarker("TestCrystal", content::tag::MagicalStone);
    return &t;
}

const eng::Template* WorldTestMap::map() {
    // The generator stores the addresses of these elements, so they must be static to outlive this
    // call.
    static const std::array<eng::Template, 4> segments = {makeSegment(0), makeSegment(1),
                                                          makeSegment(2), makeSegment(3)};
    static const eng::Template t{
        "TestStage", [](eng::GameObject& root) {
            eng::Scene& scene = *root.scene();
            for (const char* c : {"Floor", "Enemy", "Obstacle", "FriendCrystal", "PointStar"})
                scene.createObject(c, &root);
            auto* soc = root.addComponent<StageObjectController>();
            for (auto& s : segments)
                soc->floorobjects.push_back(&s);
            soc->enemys = {enemy()};
            soc->obstacles = {obstacle()};
            soc->friendcrystal = crystal();
        }};
    return &t;
}

StageObjectController& WorldTestMap::create(eng::Scene& scene) {
    eng::GameObject* root = eng::instantiateIn(scene, map());
    return *root->getComponent<StageObjectController>();
}

eng::GameObject& WorldTestMap::container(StageObjectController& soc, const char* name) {
    // The result is dereferenced unchecked, so `name` must be a child that exists, such as
    // "Floor".
    return *soc.gameObject().findChild(name);
}

} // namespace test
