/*
 * Fills a floor segment with its load and later lets the inherited distance check remove it.
 * Waking finds the contact shape, the start finds the generator on the root object, and the
 * population step combines the two: the shape gives the positions, the generator gives the
 * templates. What it creates goes into containers looked up by name, not under the segment itself.
 */
#include "game/world/FloorObjectController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "game/world/StageObjectController.h"
#include "game/world/WorldLookup.h"

#include <string>

void FloorObjectController::awake() {
    StageObjectParentController::awake();
    pbox = gameObject().getComponent<eng::PolygonCollider2D>();
    if (!pbox)
        eng::Log::error("FloorObjectController '" + gameObject().name() +
                        "': no polygon contact shape; the segment measures as a point");
}

// Populating waits for the start because the generator sets the appear flags and floorindex after
// creating the segment; during awake they would still hold their defaults.
void FloorObjectController::start() {
    eng::GameObject* root = gameObject().root();
    soc = root ? root->getComponent<StageObjectController>() : nullptr;
    if (!soc)
        eng::Log::error("FloorObjectController '" + gameObject().name() +
                        "': no floor generator on the map object; the segment stays empty");
    setEnemyPopup();
}

void FloorObjectController::update() {
    checkDestroyDistance();
}

eng::PolygonCollider2D* FloorObjectController::getPbox() const {
    // The generator measures a copy right after building it, which may be before its awake ran
    // when the copy is made inside a larger creation batch.
    if (pbox) return pbox.get();
    return gameObject().getComponent<eng::PolygonCollider2D>();
}

void FloorObjectController::setEnemyPopup() {
    if (!soc) return;
    const eng::PolygonCollider2D* shape = getPbox();
    // Without a shape the extents are zero, so whatever is placed from them lands at the segment's
    // own position.
    const eng::Bounds b = shape ? shape->bounds() : eng::Bounds{};
    const float e = b.extents().x;
    const float w = b.size().x;
    const float h = b.extents().y;
    const eng::Vec3 pos = transform().position();
    const char* who = "FloorObjectController";

    // The upper bound of the integer range is exclusive, so the index stays inside the list. The
    // list must not be empty; callers test that first.
    auto pick = [](const std::vector<const eng::Template*>& list) {
        return list[size_t(eng::Random::range(0, int(list.size())))];
    };

    if (appearenemy) {
        int n = 0;
        // With the upper bound excluded, a long segment gets 2 to 4 enemies, a middle one 2 or 3
        // and a short one 1 or 2.
        switch (floorindex) {
        case LONG:
            n = eng::Random::range(2, 5);
            break;
        case MIDDLE:
            n = eng::Random::range(2, 4);
            break;
        case SHORT:
            n = eng::Random::range(1, 3);
            break;
        default:
            break; // the goal carries no enemies
        }
        // Positions count from the left end, taking the object's position as the middle of the
        // box. For a width of 12 and n = 3 the step is 4, which puts the enemies at -2, 2 and 6
        // from the middle.
        if (n > 0) {
            if (soc->enemys.empty()) {
                eng::Log::error("FloorObjectController '" + gameObject().name() +
                                "': the map has no enemy templates; the segment carries none");
            } else if (eng::GameObject* enemies =
                           WorldLookup::findContainer(gameObject(), "Enemy", who)) {
                // Even spacing with the last one at the right end.
                for (int i = 1; i <= n; ++i)
                    eng::instantiate(pick(soc->enemys),
                                     {pos.x - e + (w / float(n)) * float(i), pos.y + h, pos.z}, 0,
                                     enemies);
            }
        }

        eng::Vec3 at{0, 0, 0};
        // The draw starts at a third of the half width left of the middle, which keeps the
        // obstacle's position out of the left third: with e = 6 it falls between -2 and 6.
        if (floorindex == LONG || floorindex == MIDDLE)
            at = {pos.x + eng::Random::range(-e / 3, e), pos.y + h, pos.z};
        if (soc->obstacles.empty()) {
            eng::Log::error("FloorObjectController '" + gameObject().name() +
                            "': the map has no obstacle templates; the segment carries none");
        } else if (eng::GameObject* obstacles =
                       WorldLookup::findContainer(gameObject(), "Obstacle", who)) {
            eng::instantiate(pick(soc->obstacles), at, 0, obstacles);
        }
    }

    // Independent of appearenemy, so a segment can carry a crystal alone. It stands at the middle,
    // raised by half the height to the top of the box.
    if (appearcrystal) {
        if (!soc->friendcrystal) {
            eng::Log::error("FloorObjectController '" + gameObject().name() +
                            "': the map has no friend crystal template");
        } else if (eng::GameObject* crystals =
                       WorldLookup::findContainer(gameObject(), "FriendCrystal", who)) {
            eng::instantiate(soc->friendcrystal, {pos.x, pos.y + h, pos.z}, 0, crystals);
        }
    }
}
