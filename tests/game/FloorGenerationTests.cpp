// The floor generator: the first segment, the preparation run-up, the first playing segment,
// goal segments, cliffs by speed, steps and tilts by map, the magical re-laying, and what an
// empty party stops.
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/state/GlobalController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/WorldFixture.h"
#include "support/WorldTestMap.h"

#include <cmath>
#include <set>

namespace {

using test::WorldTestMap;
using G = GlobalController;
using F = FloorObjectController;

class FloorGeneration : public test::WorldFixture {};

TEST_F(FloorGeneration, FirstSegmentIsAnEmptyLongWithItsLeftQuarterPointAtTheOrigin) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(stage);
        G::nowstage = G::STAGE(stage);
        for (int mode : {G::MODE_GAME_PREPARE, G::MODE_GAME_PLAYING}) {
            G::nowgamemode = mode;
            openWorld({-5, 1, 0});
            createMap();
            Laid first = lastLaid();
            ASSERT_NE(first.foc, nullptr);
            EXPECT_EQ(first.kind, F::LONG);
            EXPECT_FALSE(first.appearenemy);
            EXPECT_FALSE(first.appearcrystal);
            EXPECT_FLOAT_EQ(first.position.x - first.halfWidth / 2, 0.0f);
            EXPECT_FLOAT_EQ(first.position.y, 0.0f);
            EXPECT_FLOAT_EQ(first.rotation, 0.0f);
            EXPECT_EQ(soc->nowfloorcnt, 0);
            EXPECT_EQ(soc->nowfloorrolltype, StageObjectController::CENTER);
            frames(2);
            EXPECT_TRUE(contents("Enemy").empty());
            EXPECT_TRUE(contents("Obstacle").empty());
            EXPECT_TRUE(contents("FriendCrystal").empty());
        }
    }
}

TEST_F(FloorGeneration, PreparationLaysEmptyLongSegmentsEndToEndEachALittleLower) {
    G::nowgamemode = G::MODE_GAME_PREPARE;
    G::nowstage = G::Volcano; // the roughest map: none of its steps or tilts may show here
    openWorld();
    createMap();
    Laid prev = lastLaid();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        Laid next = layNext();
        EXPECT_EQ(next.kind, F::LONG);
        EXPECT_FALSE(next.appearenemy);
        EXPECT_FALSE(next.appearcrystal);
        EXPECT_FLOAT_EQ(next.position.x, prev.position.x + prev.halfWidth + next.halfWidth);
        EXPECT_NEAR(next.position.y, prev.position.y - StageObjectController::FLOOR_HEIGHT_INTERVAL,
                    1e-5f);
        EXPECT_FLOAT_EQ(next.rotation, 0.0f);
        prev = next;
    }
    EXPECT_EQ(soc->nowfloorcnt, 0); // preparation segments are not counted
    EXPECT_NEAR(G::mincameraposy, -0.08f, 1e-5f);
    EXPECT_TRUE(contents("Enemy").empty());
    EXPECT_TRUE(contents("Obstacle").empty());
    EXPECT_TRUE(contents("FriendCrystal").empty());
}

TEST_F(FloorGeneration, FirstPlayingSegmentOfTheFirstSixMapsIsAShortWithACrystalOnly) {
    for (int goals = 0; goals <= 7; ++goals) {
        SCOPED_TRACE(goals);
        G::nowgoalcnt = goals;
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nextstagemileage = 300;
        openWorld();
        createMap();
        Laid first = layNext();
        EXPECT_EQ(soc->nowfloorcnt, 1);
        if (goals <= 5) {
            EXPECT_EQ(first.kind, F::SHORT);
            EXPECT_TRUE(first.appearcrystal);
            EXPECT_FALSE(first.appearenemy);
            EXPECT_TRUE(contents("Enemy").empty());
            EXPECT_TRUE(contents("Obstacle").empty());
            ASSERT_EQ(contents("FriendCrystal").size(), 1u);
        } else {
            EXPECT_NE(first.kind, F::GOAL);
            EXPECT_TRUE(first.appearenemy);
            EXPECT_FALSE(first.appearcrystal);
            EXPECT_FALSE(contents("Enemy").empty());
        }
    }
}

TEST_F(FloorGeneration, GoalSegmentsOnceTheMileageGoalIsReached) {
    struct Case {
        int goals;
        bool enemy, crystal;
    };
    for (Case c : {Case{0, false, true}, Case{6, false, true}, Case{10, false, true},
                   Case{11, true, false}, Case{12, true, true}, Case{13, true, false}}) {
        SCOPED_TRACE(c.goals);
        G::nowgoalcnt = c.goals;
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nextstagemileage = 300;
        G::getnowstagemileage = 0;
        openWorld();
        createMap();
        Laid before = layNext();
        EXPECT_NE(before.kind, F::GOAL);
        G::getnowstagemileage = 300;
        for (int i = 0; i < 3; ++i) {
            Laid goal = layNext();
            EXPECT_EQ(goal.kind, F::GOAL);
            EXPECT_EQ(goal.appearenemy, c.enemy);
            EXPECT_EQ(goal.appearcrystal, c.crystal);
        }
    }
}

TEST_F(FloorGeneration, CliffWidthByRunningSpeed) {
    struct Case {
        float speed;
        std::set<float> widths;
    };
    for (const Case& c : {Case{12, {10}}, Case{19.9f, {10}}, Case{20, {10}}, Case{21, {10}},
                          Case{21.9f, {10}}, Case{22, {10, 11}}, Case{25, {10, 11, 12, 13, 14}}}) {
        SCOPED_TRACE(c.speed);
        G::nowmovespeed = c.speed;
        G::nowgamemode = G::MODE_GAME_PREPARE;
        openWorld();
        createMap();
        std::set<float> seen;
        for (int i = 0; i < 400; ++i) {
            soc->makeCliffWidth();
            seen.insert(soc->cliff_width);
        }
        EXPECT_EQ(seen, c.widths);
    }
}

TEST_F(FloorGeneration, PlayingSegmentsFollowACliffWithTheMapsStepsAndTilts) {
    struct Case {
        G::STAGE stage;
        std::set<int> steps;
        float angle;
    };
    for (const Case& c : {Case{G::Meadow, {0}, 0}, Case{G::Swamp, {-1, 0, 1}, 1.5f},
                          Case{G::Cave, {-1, 0, 1}, 2}, Case{G::Desert, {-1, 0, 1}, 1.5f},
                          Case{G::Snow, {-1, 0, 1}, 1.5f}, Case{G::Volcano, {-1, 0, 1}, 2.5f},
                          Case{G::Forest, {-1, 0, 1}, 1}, Case{G::Catsle, {-1, 0, 1}, 0}}) {
        SCOPED_TRACE(c.stage);
        G::nowstage = c.stage;
        G::nowgoalcnt = 6; // no crystal segment first
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nextstagemileage = 1000;
        openWorld();
        createMap();
        std::set<int> steps;
        std::set<float> tilts;
        Laid prev = lastLaid();
        for (int i = 0; i < 60; ++i) {
            Laid next = layNext();
            ASSERT_NE(next.foc, nullptr);
            // The gap is measured between the untilted extents laid down by the generator.
            float gap = next.position.x - next.halfWidth - (prev.position.x + prev.halfWidth);
            float e = WorldTestMap::kHalfWidth[next.kind];
            // Tilting widens the measured box a little; undo it for the cliff check.
            gap += next.halfWidth - e;
            EXPECT_NEAR(gap, 10.0f, 1e-3f) << "segment " << i;
            float step = next.position.y - prev.position.y;
            EXPECT_NEAR(step, std::round(step), 1e-4f);
            steps.insert(int(std::lround(step)));
            tilts.insert(next.rotation);
            prev = next;
        }
        EXPECT_EQ(steps, c.steps);
        std::set<float> expected =
            c.angle == 0 ? std::set<float>{0} : std::set<float>{-c.angle, 0, c.angle};
        EXPECT_EQ(tilts, expected);
    }
}

// A chain laid in play on a rough map, then magical mode with the leader at `leaderX`.
class MagicalRelaying : public test::WorldFixture {
protected:
    void layChain(int n) {
        G::nowstage = G::Volcano;
        G::nowgoalcnt = 6;
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nextstagemileage = 1000;
        openWorld();
        createMap();
        for (int i = 0; i < n; ++i)
            chain.push_back(layNext());
    }
    std::vector<Laid> chain;
};

TEST_F(MagicalRelaying, SegmentsAheadCloseUpLevelAndEndToEndOncePerMode) {
    layChain(5);
    // The leader over the middle of the third segment (index 2 of the laid ones).
    const Laid& under = chain[2];
    party->moveLeaderTo({under.position.x + 1, under.position.y + 2, 0});
    std::vector<eng::Vec3> before;
    for (auto& l : chain)
        before.push_back(l.foc->transform().position());
    G::magicalmode = true;
    frames(1);
    EXPECT_TRUE(soc->isfloorsorting);
    // Behind the leader: untouched, tilt and all.
    EXPECT_EQ(chain[1].foc->transform().position(), before[1]);
    EXPECT_FLOAT_EQ(chain[1].foc->transform().rotation(), chain[1].rotation);
    // Under the leader: stays where it is, level.
    EXPECT_EQ(chain[2].foc->transform().position(), before[2]);
    EXPECT_FLOAT_EQ(chain[2].foc->transform().rotation(), 0.0f);
    // Ahead: end to end after it, each 0.01 lower; their tilts stay.
    for (size_t i = 3; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        eng::Vec3 prevPos = chain[i - 1].foc->transform().position();
        float prevHalf = chain[i - 1].foc->getPbox()->bounds().extents().x;
        eng::Vec3 pos = chain[i].foc->transform().position();
        EXPECT_FLOAT_EQ(pos.x, prevPos.x + prevHalf + chain[i].halfWidth);
        EXPECT_NEAR(pos.y, prevPos.y - StageObjectController::FLOOR_HEIGHT_INTERVAL, 1e-5f);
        EXPECT_FLOAT_EQ(chain[i].foc->transform().rotation(), chain[i].rotation);
    }
    // The next segment laid while the mode lasts closes up too, whatever the map's steps.
    Laid more = layNext();
    eng::Vec3 last = chain.back().foc->transform().position();
    float lastHalf = chain.back().foc->getPbox()->bounds().extents().x;
    EXPECT_FLOAT_EQ(more.position.x, last.x + lastHalf + more.halfWidth);
    EXPECT_NEAR(more.position.y, last.y - StageObjectController::FLOOR_HEIGHT_INTERVAL, 1e-5f);
    EXPECT_FLOAT_EQ(more.rotation, 0.0f);

    // Once per mode: moving a segment by hand is not undone while the mode lasts...
    eng::Vec3 moved = more.foc->transform().position() + eng::Vec3{0, 5, 0};
    more.foc->transform().setPosition(moved);
    frames(1);
    EXPECT_EQ(more.foc->transform().position(), moved);
    // ... and the pass runs again at the next mode.
    G::magicalmode = false;
    frames(1);
    EXPECT_FALSE(soc->isfloorsorting);
    G::magicalmode = true;
    frames(1);
    EXPECT_TRUE(soc->isfloorsorting);
    EXPECT_NE(more.foc->transform().position(), moved);
}

TEST_F(MagicalRelaying, ASegmentAheadOfTheLeaderSlidesUnderItKeepingItsHeight) {
    layChain(4);
    // The leader in the gap before the third segment: that one slides back so the leader is at
    // its left quarter point, at the height it had.
    const Laid& target = chain[2];
    float x = target.position.x - target.halfWidth - 2;
    party->moveLeaderTo({x, target.position.y + 3, 0});
    G::magicalmode = true;
    frames(1);
    eng::Vec3 pos = target.foc->transform().position();
    float e = target.foc->getPbox()->bounds().extents().x;
    EXPECT_FLOAT_EQ(pos.x, x + e / 2);
    EXPECT_FLOAT_EQ(pos.y, target.position.y);
    EXPECT_FLOAT_EQ(target.foc->transform().rotation(), 0.0f);
    eng::Vec3 next = chain[3].foc->transform().position();
    EXPECT_NEAR(next.y, pos.y - StageObjectController::FLOOR_HEIGHT_INTERVAL, 1e-5f);
}

TEST_F(MagicalRelaying, ContentsStayWhereTheyWere) {
    layChain(4);
    std::vector<eng::Vec3> enemies;
    for (auto* e : contents("Enemy"))
        enemies.push_back(e->transform().position());
    ASSERT_FALSE(enemies.empty());
    party->moveLeaderTo({chain[0].position.x, 2, 0});
    G::magicalmode = true;
    frames(1);
    std::vector<eng::Vec3> after;
    for (auto* e : contents("Enemy"))
        after.push_back(e->transform().position());
    EXPECT_EQ(after, enemies);
}

TEST_F(FloorGeneration, AnEmptyPartyStopsLayingAndRemoval) {
    G::nowgamemode = G::MODE_GAME_PREPARE;
    openWorld();
    createMap();
    Laid first = lastLaid();
    party->empty();
    // The stand-in leader object still stands far ahead; an empty party must not be asked.
    party->leader().transform().setPosition({first.position.x + 500, 0, 0});
    frames(5);
    EXPECT_EQ(lastLaid().foc, first.foc);
    EXPECT_FALSE(first.foc->gameObject().isDestroyed());
    G::magicalmode = true;
    frames(1);
    EXPECT_FALSE(soc->isfloorsorting);
}

TEST_F(FloorGeneration, SegmentsGoOnceTheLeaderIsMoreThan100UnitsPastThem) {
    G::nowgamemode = G::MODE_GAME_PREPARE;
    openWorld();
    createMap();
    Laid first = lastLaid();
    eng::Ref<eng::GameObject> segment = &first.foc->gameObject();
    // Lay a run-up far enough ahead that the test can stand the leader anywhere.
    for (int i = 0; i < 3; ++i)
        layNext();
    ASSERT_TRUE(segment);
    party->moveLeaderTo({first.position.x + 100, 0, 0});
    frames(2);
    EXPECT_TRUE(segment);
    party->moveLeaderTo({first.position.x + 100.5f, 0, 0});
    frames(1);
    EXPECT_FALSE(segment);
}

} // namespace
