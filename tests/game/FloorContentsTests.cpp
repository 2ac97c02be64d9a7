// What a segment carries: enemies spread evenly with the last at the right end, one obstacle on
// the segment (or at the world origin on short and goal segments), a crystal on the centre; all
// in the map's containers, not under the segment.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/WorldFixture.h"
#include "support/WorldTestMap.h"

#include <algorithm>
#include <set>

namespace {

using test::WorldTestMap;
using F = FloorObjectController;

class FloorContents : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        openWorld({-50, 0, 0});
        createMap();
        frames(1);
    }

    // A segment of `kind` at `at` with the given flags, populated on the next frame.
    F& populate(int kind, eng::Vec3 at, bool enemy, bool crystal) {
        // Clears what the map and earlier calls left, so the contents counted afterwards belong to
        // this segment. Earlier segments themselves stay, but having populated once they add
        // nothing more.
        for (const char* c : {"Enemy", "Obstacle", "FriendCrystal"})
            for (auto* o : contents(c))
                eng::GameObject::destroy(o);
        eng::GameObject* copy = eng::instantiate(soc->floorobjects[size_t(kind)], at, 0,
                                                 &WorldTestMap::container(*soc, "Floor"));
        auto* foc = copy->getComponent<F>();
        // The fields must be set between the instantiation and the frame, because the segment
        // reads them when it populates.
        foc->floorindex = kind;
        foc->appearenemy = enemy;
        foc->appearcrystal = crystal;
        frames(1);
        return *foc;
    }

    // Positions come in the container's order, and the spacing test relies on that being left to
    // right.
    std::vector<eng::Vec3> positions(const char* container) const {
        std::vector<eng::Vec3> out;
        for (auto* o : contents(container))
            out.push_back(o->transform().position());
        return out;
    }
};

TEST_F(FloorContents, EnemiesEvenlySpacedWithTheLastAtTheRightEnd) {
    struct Case {
        int kind;
        std::set<int> counts;
    };
    const eng::Vec3 at{40, -3, 0};
    // The goal kind carries no enemies even with the flag set.
    for (Case c : {Case{F::LONG, {2, 3, 4}}, Case{F::MIDDLE, {2, 3}}, Case{F::SHORT, {1, 2}},
                   Case{F::GOAL, {0}}}) {
        SCOPED_TRACE(c.kind);
        const float e = WorldTestMap::kHalfWidth[c.kind];
        const float h = WorldTestMap::kHalfHeight;
        std::set<int> seen;
        for (int round = 0; round < 40; ++round) {
            populate(c.kind, at, true, false);
            auto enemies = positions("Enemy");
            int n = int(enemies.size());
            seen.insert(n);
            for (int i = 1; i <= n; ++i) {
                // The width is cut into n steps and enemy i stands at the end of step i: four on
                // half width e stand at -e/2, 0, e/2 and e from the centre, so none is on the left
                // end.
                EXPECT_FLOAT_EQ(enemies[size_t(i - 1)].x, at.x - e + (2 * e / float(n)) * float(i));
                EXPECT_FLOAT_EQ(enemies[size_t(i - 1)].y, at.y + h);
            }
            // back() on an empty vector is undefined, and goal segments have no enemies.
            if (n > 0) {
                EXPECT_FLOAT_EQ(enemies.back().x, at.x + e);
            }
            for (auto* o : contents("Enemy"))
                EXPECT_EQ(o->parent()->name(), "Enemy");
            EXPECT_TRUE(contents("FriendCrystal").empty());
        }
        EXPECT_EQ(seen, c.counts);
    }
}

TEST_F(FloorContents, OneObstacleOnLongAndMiddleSegmentsAtTheOriginOnShortAndGoal) {
    // Away from the origin, so that an obstacle left at {0, 0, 0} cannot pass for one placed on
    // the segment.
    const eng::Vec3 at{60, 2, 0};
    for (int kind : {F::LONG, F::MIDDLE, F::SHORT, F::GOAL}) {
        SCOPED_TRACE(kind);
        const float e = WorldTestMap::kHalfWidth[kind];
        float lo = 1e9f, hi = -1e9f;
        for (int round = 0; round < 200; ++round) {
            populate(kind, at, true, false);
            auto obstacles = positions("Obstacle");
            ASSERT_EQ(obstacles.size(), 1u);
            eng::Vec3 o = obstacles[0];
            if (kind == F::SHORT || kind == F::GOAL) {
                EXPECT_EQ(o, (eng::Vec3{0, 0, 0}));
            } else {
                EXPECT_FLOAT_EQ(o.y, at.y + WorldTestMap::kHalfHeight);
                lo = std::min(lo, o.x - at.x);
                hi = std::max(hi, o.x - at.x);
            }
        }
        if (kind == F::LONG || kind == F::MIDDLE) {
            // Offsets run from a third of the half width left of the centre to the right end. If
            // they are spread evenly, the lowest tenth of e is 7.5% of the range, so 200 rounds
            // all but surely come near both ends.
            EXPECT_GE(lo, -e / 3 - 1e-4f);
            EXPECT_LE(hi, e + 1e-4f);
            EXPECT_LT(lo, -e / 3 + e * 0.1f); // the whole range is used
            EXPECT_GT(hi, e * 0.9f);
        }
    }
}

TEST_F(FloorContents, CrystalOnTheCentreOnTopOfTheSegment) {
    const eng::Vec3 at{30, -1, 0};
    F& foc = populate(F::MIDDLE, at, false, true);
    auto crystals = positions("FriendCrystal");
    ASSERT_EQ(crystals.size(), 1u);
    EXPECT_EQ(crystals[0], (eng::Vec3{at.x, at.y + WorldTestMap::kHalfHeight, 0}));
    EXPECT_TRUE(contents("Enemy").empty());
    EXPECT_TRUE(contents("Obstacle").empty());
    EXPECT_TRUE(foc.gameObject().children().empty());

    // Both flags: enemies and the obstacle, then the crystal.
    populate(F::GOAL, at, true, true);
    EXPECT_EQ(positions("FriendCrystal").size(), 1u);
    // A goal segment still gets its one obstacle, at the world origin, but no enemies.
    EXPECT_EQ(positions("Obstacle").size(), 1u);
    EXPECT_TRUE(contents("Enemy").empty());
}

TEST_F(FloorContents, NoFlagsNothingCarried) {
    // A long segment can carry the most, so nothing appearing here is due to the flags.
    populate(F::LONG, {10, 0, 0}, false, false);
    EXPECT_TRUE(contents("Enemy").empty());
    EXPECT_TRUE(contents("Obstacle").empty());
    EXPECT_TRUE(contents("FriendCrystal").empty());
}

TEST_F(FloorContents, EmptyTemplateListsAreReportedNotFatal) {
    soc->enemys.clear();
    soc->obstacles.clear();
    // An empty enemy list does not end the step early: the obstacle list is tried too, since both
    // messages are expected.
    populate(F::LONG, {10, 0, 0}, true, false);
    EXPECT_TRUE(contents("Enemy").empty());
    EXPECT_TRUE(eng::Log::containsFragment("has no enemy templates"));
    EXPECT_TRUE(eng::Log::containsFragment("has no obstacle templates"));
}

} // namespace
