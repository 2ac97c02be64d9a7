#include "game/world/StageObjectController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/WorldLookup.h"

#include <cmath>
#include <string>

namespace {

// Where a fresh segment is built before it is measured and placed: far from anything in play.
constexpr eng::Vec3 kBuildPosition{-1000, 1000, 1000};

float halfWidth(const FloorObjectController& foc) {
    const eng::PolygonCollider2D* shape = foc.getPbox();
    return shape ? shape->bounds().extents().x : 0.0f;
}

// The height step's draw range by map: flat meadows, gentle swamp, snow and forest, rough caves,
// desert, volcano and castle.
float heightStepRange(GlobalController::STAGE stage) {
    switch (stage) {
    case GlobalController::Meadow:
        return 0.5f;
    case GlobalController::Swamp:
    case GlobalController::Snow:
    case GlobalController::Forest:
        return 1.0f;
    case GlobalController::Cave:
    case GlobalController::Desert:
    case GlobalController::Volcano:
    case GlobalController::Catsle:
        return 1.5f;
    }
    return 0.5f;
}

// Tilt of a rolled segment in degrees by map; the meadow and the castle lie level.
float rollAngle(GlobalController::STAGE stage) {
    switch (stage) {
    case GlobalController::Swamp:
        return 1.5f;
    case GlobalController::Cave:
        return 2.0f;
    case GlobalController::Desert:
        return 1.5f;
    case GlobalController::Snow:
        return 1.5f;
    case GlobalController::Volcano:
        return 2.5f;
    case GlobalController::Forest:
        return 1.0f;
    case GlobalController::Meadow:
    case GlobalController::Catsle:
        return 0.0f;
    }
    return 0.0f;
}

} // namespace

void StageObjectController::awake() {
    pc = WorldLookup::findParty(typeName());
    floorContainer_ = WorldLookup::findContainer(gameObject(), "Floor", typeName());
    nowfloorharfwidth = 0;
    nextfloorpos = {0, 0, 0};
    isfloorsorting = false;
    nowfloorrolltype = CENTER;
    nowfloorcnt = 0;
    setNextFloor(FloorObjectController::LONG);
}

void StageObjectController::update() {
    checkMagicalMode();
    checkPlayerPosition();
}

void StageObjectController::setNextFloor(int index) {
    if (index < 0 || size_t(index) >= floorobjects.size() || !floorobjects[size_t(index)]) {
        eng::Log::error("StageObjectController '" + gameObject().name() +
                        "': no segment template " + std::to_string(index) + " of " +
                        std::to_string(floorobjects.size()));
        return;
    }
    eng::GameObject* parent = floorContainer_.get();
    eng::GameObject* copy =
        eng::instantiate(floorobjects[size_t(index)], kBuildPosition, 0, parent);
    if (!copy) return;
    auto* foc = copy->getComponent<FloorObjectController>();
    if (!foc) {
        eng::Log::error("StageObjectController: segment template '" + copy->name() +
                        "' has no FloorObjectController; it is left out");
        eng::GameObject::destroy(copy);
        return;
    }
    foc->floorindex = index;
    const float e = halfWidth(*foc);
    eng::Transform& t = copy->transform();

    // Laid end to end: no gap, each a hair lower so no edge ever stands up in the runner's way.
    auto layEndToEnd = [&] {
        t.setPosition({nowfloorharfwidth + nextfloorpos.x + e,
                       nextfloorpos.y - FLOOR_HEIGHT_INTERVAL, nextfloorpos.z});
    };

    if (nextfloorpos.x == 0) {
        // The first segment of the map: the world origin at its left quarter point.
        foc->appearenemy = false;
        t.setPosition({nextfloorpos.x + e * 0.5f, nextfloorpos.y, nextfloorpos.z});
    } else if (GlobalController::nowgamemode == GlobalController::MODE_GAME_PREPARE) {
        layEndToEnd();
    } else if (GlobalController::nowgamemode == GlobalController::MODE_GAME_PLAYING) {
        const bool goal = size_t(index) == floorobjects.size() - 1;
        if ((GlobalController::nowgoalcnt <= 5 && nowfloorcnt == 1) ||
            (GlobalController::nowgoalcnt <= 10 && goal)) {
            foc->appearcrystal = true;
        } else {
            foc->appearenemy = true;
            if (goal && GlobalController::nowgoalcnt % 2 == 0) foc->appearcrystal = true;
        }
        if (GlobalController::magicalmode) {
            layEndToEnd();
        } else {
            const float range = heightStepRange(GlobalController::nowstage);
            const float r = eng::Random::range(-range, range);
            makeCliffWidth();
            t.setPosition({nowfloorharfwidth + nextfloorpos.x + e + cliff_width,
                           std::floor(r + 0.5f) + nextfloorpos.y, nextfloorpos.z});
            setFloorRollingDirecton(*foc);
        }
    }

    const eng::Vec3 placed = t.position();
    if (placed.y < GlobalController::mincameraposy) GlobalController::mincameraposy = placed.y;
    nextfloorpos = placed;
    nowfloorharfwidth = halfWidth(*foc);
}

void StageObjectController::makeCliffWidth() {
    const float s = GlobalController::nowmovespeed;
    const int upper = s < 20 ? 10 : int(s - 20 + 10);
    // The integer draw excludes its upper bound and gives the lower one over an empty range, so
    // the gap stays 10 until the speed reaches 22.
    cliff_width = float(eng::Random::range(int(DEFAULT_CLIFF_WIDTH), upper));
}

void StageObjectController::setFloorRollingDirecton(FloorObjectController& foc) {
    const auto drawn = FLOOR_ROLLTYPE(eng::Random::range(0, 3));
    // A rolled segment answers the previous tilt; with no previous tilt in force the drawn
    // direction stands.
    FLOOR_ROLLTYPE direction = drawn;
    if (nowfloorrolltype == LEFT)
        direction = RIGHT;
    else if (nowfloorrolltype == RIGHT)
        direction = LEFT;
    const float a = rollAngle(GlobalController::nowstage);
    eng::Transform& t = foc.transform();
    if (direction == LEFT)
        t.rotate(a);
    else if (direction == RIGHT)
        t.rotate(-a);
}

void StageObjectController::checkPlayerPosition() {
    if (!pc || pc->nowplayercnt < 1) return;
    if (!(pc->getPlayerPosition().x > nextfloorpos.x)) return;
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_PREPARE) {
        setNextFloor(FloorObjectController::LONG);
    } else if (GlobalController::nowgamemode == GlobalController::MODE_GAME_PLAYING) {
        nowfloorcnt += 1;
        const int last = int(floorobjects.size()) - 1;
        if (GlobalController::nowgoalcnt <= 5 && nowfloorcnt == 1)
            setNextFloor(FloorObjectController::SHORT);
        else if (GlobalController::getnowstagemileage >= GlobalController::nextstagemileage)
            setNextFloor(last);
        else
            setNextFloor(eng::Random::range(0, last));
    }
}

void StageObjectController::checkMagicalMode() {
    if (!GlobalController::magicalmode) {
        isfloorsorting = false;
        return;
    }
    if (isfloorsorting) return;
    // The pass measures every segment against the leader; an empty party has none, so the pass
    // waits (nothing is laid without a party either).
    if (!pc || pc->nowplayercnt < 1) return;
    isfloorsorting = true;
    nextfloorpos = {0, 0, 0};
    eng::GameObject* floors = floorContainer_.get();
    if (!floors) return;
    for (size_t i = 0; i < floors->children().size(); ++i) {
        eng::GameObject* segment = floors->children()[i].get();
        if (segment->isDestroyed()) continue;
        auto* foc = segment->getComponent<FloorObjectController>();
        if (!foc) continue;
        eng::Transform& t = segment->transform();
        const float p = pc->getPlayerPosition().x;
        const float c = t.position().x;
        const float e = halfWidth(*foc);
        if (nextfloorpos.x != 0) {
            t.setPosition({nextfloorpos.x + nowfloorharfwidth + e,
                           nextfloorpos.y - FLOOR_HEIGHT_INTERVAL, nextfloorpos.z});
        } else if (c < p && p >= c + e / 2) {
            continue; // the leader is past its right quarter point: it stays as it lies
        } else if (c > p && p <= c - e / 2) {
            // Slides back under the leader, who then stands at its left quarter point. It keeps
            // its own height: nothing has been placed in this pass yet, so there is no earlier
            // segment to take a height from, and lifting it to the world origin's height would
            // put the ground above or far below a leader on a chain that has stepped away from 0.
            const eng::Vec3 own = t.position();
            t.setPosition({p + e / 2, own.y, own.z});
            t.setRotation(0);
        } else {
            t.setRotation(0);
        }
        nextfloorpos = t.position();
        nowfloorharfwidth = halfWidth(*foc);
    }
}
