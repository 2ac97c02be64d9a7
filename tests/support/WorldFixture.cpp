/*
 * Drives a test world one floor segment at a time. openWorld makes the scene and the party,
 * createMap adds the map, and layNext moves the leader so that the next segment is laid. They must
 * run in that order, since the later ones use pointers set by the earlier.
 */
#include "support/WorldFixture.h"

#include "content/Registry.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/WorldTestMap.h"

namespace test {

void WorldFixture::SetUp() {
    EngineFixture::SetUp();
    content::registerLayers();
}

void WorldFixture::TearDown() {
    // The party was built on the scene, so it goes before the base class tears down.
    party.reset();
    soc = nullptr;
    scene = nullptr;
    EngineFixture::TearDown();
}

eng::Scene& WorldFixture::openWorld(eng::Vec3 leaderAt) {
    scene = &openScene("World");
    party = std::make_unique<WorldParty>(*scene, leaderAt);
    return *scene;
}

StageObjectController& WorldFixture::createMap() {
    soc = &WorldTestMap::create(*scene);
    return *soc;
}

WorldFixture::Laid WorldFixture::lastLaid() const {
    Laid l;
    eng::GameObject& floors = WorldTestMap::container(*soc, "Floor");
    // Walks backwards to find the newest floor that is still live; without one, the result keeps
    // its null foc and kind -1.
    for (auto it = floors.children().rbegin(); it != floors.children().rend(); ++it) {
        if ((*it)->isDestroyed()) continue;
        l.foc = (*it)->getComponent<FloorObjectController>();
        break;
    }
    if (!l.foc) return l;
    l.kind = l.foc->floorindex;
    l.position = l.foc->transform().position();
    l.rotation = l.foc->transform().rotation();
    l.halfWidth = l.foc->getPbox()->bounds().extents().x;
    l.appearenemy = l.foc->appearenemy;
    l.appearcrystal = l.foc->appearcrystal;
    return l;
}

WorldFixture::Laid WorldFixture::layNext() {
    eng::Vec3 p = soc->nextfloorpos;
    party->moveLeaderTo({p.x + 0.01f, p.y + 1.5f, 0});
    frames(1);
    // Read before the second frame, in which the segment populates itself, so the snapshot shows
    // it as laid.
    Laid l = lastLaid();
    frames(1);
    return l;
}

std::vector<eng::GameObject*> WorldFixture::contents(const char* name) const {
    std::vector<eng::GameObject*> out;
    for (auto& ch : WorldTestMap::container(*soc, name).children())
        if (!ch->isDestroyed()) out.push_back(ch.get());
    return out;
}

} // namespace test
