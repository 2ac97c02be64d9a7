// Point stars (launch, collection by body and stomp area, the ten-second life that stands still
// while paused), friend crystals (opened by a body only), the hit-effect pool, the goal gate's
// diagnostic line and the removal of magical stones behind the party.
#include "content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"
#include "game/world/FriendCrystalController.h"
#include "game/world/MagicalStoneController.h"
#include "game/world/ObjectPoolController.h"
#include "game/world/PointStarController.h"
#include "game/world/StageGoalController.h"
#include "support/WorldFixture.h"

#include <set>

namespace {

using G = GlobalController;

// A star as the game builds one: a dynamic body, a trigger on the pickup layer.
const eng::Template* starTemplate() {
    // The static is built on the first call and keeps its address from then on, so the returned
    // pointer stays valid however many stars the tests make from it.
    static const eng::Template t{"TestStar", [](eng::GameObject& root) {
                                     root.setLayer(content::layer::PickUp);
                                     eng::Rigidbody2DDef d;
                                     d.mass = 1;
                                     root.addComponent<eng::Rigidbody2D>(d);
                                     root.addComponent<eng::CircleCollider2D>(0.4f)->setTrigger(
                                         true);
                                     // The controller goes on last, when the body the tests reach
                                     // through its prb is already on the object.
                                     root.addComponent<PointStarController>();
                                 }};
    return &t;
}

// Counts its copies, so a test sees what was built and what survived.
int g_built = 0;
class BuildProbe : public eng::Behaviour {
public:
    // The count only goes up: a copy destroyed later stays counted. Tests therefore look for
    // survivors with scene->find, and both SetUp and the crystal loop set the count back to 0.
    void awake() override { ++g_built; }
};
const eng::Template* flashTemplate() {
    static const eng::Template t{"TestFlash",
                                 [](eng::GameObject& root) { root.addComponent<BuildProbe>(); }};
    return &t;
}

// Fixture for the pickup tests: an open world without gravity, in which an object moves only by
// its own velocity. Each test places its pickups and touchers itself and lets the result show
// through frames().
class Pickups : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_built = 0;
        eng::PhysicsWorld::setDefaultGravity({0, 0}); // stars float where they are put
        openWorld({-500, 0, 0});
    }
    void TearDown() override {
        // The default gravity is static state that outlives the fixture, so the usual value is put
        // back for the tests that run afterwards.
        eng::PhysicsWorld::setDefaultGravity({0, -9.81f});
        WorldFixture::TearDown();
    }

    // A trigger or solid box with `tag` on the player or attack layer at `at`.
    eng::GameObject* toucher(const char* tag, eng::Vec3 at) {
        eng::GameObject* o = scene->createObject(std::string("Toucher_") + tag);
        o->setTag(tag);
        // The tag alone picks the kind: Player gives a solid box on the Player layer, any other
        // tag a trigger on PlayerAttack. The std::string makes this a comparison of characters,
        // where two char pointers would be compared by address.
        bool body = std::string(tag) == content::tag::Player;
        o->setLayer(body ? content::layer::Player : content::layer::PlayerAttack);
        o->transform().setPosition(at);
        // No rigidbody is added here. The stars and crystals bring their own; the goal gate has
        // none, so that test adds one to the toucher.
        o->addComponent<eng::BoxCollider2D>(eng::Vec2{1, 1})->setTrigger(!body);
        return o;
    }
};

TEST_F(Pickups, StarJumpsUpSpinningClockwise) {
    // The set is ordered, so its first and last entries are the slowest and fastest launch seen.
    // Sixty stars give both ends of the range, 25 and 34, ample chance to turn up.
    std::set<int> speeds;
    for (int i = 0; i < 60; ++i) {
        // Three units between stars of radius 0.4 keep them from touching one another.
        eng::GameObject* star = eng::instantiate(starTemplate(), {float(i) * 3, 50, 0});
        auto* psc = star->getComponent<PointStarController>();
        EXPECT_FLOAT_EQ(psc->remaintime, PointStarController::ALIVE_TIME);
        eng::Vec2 v = psc->prb->velocity();
        EXPECT_EQ(v.x, 0.0f);
        // The launch speed must be a whole number, which also means the int conversion below loses
        // nothing.
        EXPECT_EQ(v.y, std::round(v.y));
        speeds.insert(int(v.y));
    }
    EXPECT_EQ(*speeds.begin(), 25);
    EXPECT_EQ(*speeds.rbegin(), 34);
    frames(2); // the torque acts for one physics step
    for (auto& root : scene->roots()) {
        // The scene's roots include objects that are not stars, so those without the controller
        // are passed over.
        if (auto* psc = root->getComponent<PointStarController>()) {
            EXPECT_LT(psc->prb->angularVelocity(), 0.0f);
        }
    }
}

TEST_F(Pickups, StarCollectedByABodyOrAStompAreaOnlyUntilTheRunIsOver) {
    struct Case {
        const char* tag;
        int32_t mode;
        bool collected;
    };
    // Once the run is over its stars have joined the total: a star still lying in the way of a
    // follower must not show among the stars won without being in the total.
    for (Case c : {Case{content::tag::Player, G::MODE_GAME_PLAYING, true},
                   Case{content::tag::TramplingCollider, G::MODE_GAME_PREPARE, true},
                   Case{content::tag::Player, G::MODE_GAME_STAGECLEAR, true},
                   Case{content::tag::AttackCollider, G::MODE_GAME_PLAYING, false},
                   Case{content::tag::Player, G::MODE_GAME_GAMEOVER, false},
                   Case{content::tag::TramplingCollider, G::MODE_GAME_GAMEOVER, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " in mode " + std::to_string(c.mode));
        G::nowgamemode = c.mode;
        // The counters are static and carry over from case to case, so each case sets them again.
        // A collected star must take the run's count from 7 to 8 and leave the total at 500.
        G::getstarcnt = 7;
        G::totalstarcnt = 500;
        const float x = 0;
        // The Ref tests false once its object is destroyed, which is how the case sees a
        // collection; a plain pointer could not tell.
        eng::Ref<eng::GameObject> star = eng::instantiate(starTemplate(), {x, 0, 0});
        // The launch is cancelled so that the star stays in the box. At the slowest launch speed,
        // 25, it would rise 25 * 3/60 = 1.25 units in the three frames, more than the 0.9 at which
        // circle and box part.
        star->getComponent<eng::Rigidbody2D>()->setVelocity({0, 0});
        eng::GameObject* t = toucher(c.tag, {x, 0, 0});
        frames(3);
        EXPECT_EQ(!star, c.collected);
        EXPECT_EQ(G::getstarcnt, c.collected ? 8 : 7);
        EXPECT_EQ(G::totalstarcnt, 500);
        // What is left of the case goes away, and a frame passes, before the next case builds at
        // the same position.
        eng::GameObject::destroy(t);
        eng::GameObject::destroy(star.get());
        frames(1);
    }
}

TEST_F(Pickups, TenStarsTouchedAtOnceCountTen) {
    // A body and a stomp area on every star in the same step still count each star once.
    for (int i = 0; i < 10; ++i) {
        // The centres run from 0.75 to 1.20, and both boxes cover 0.5 to 1.5, so each star
        // overlaps the body and the stomp area together. Counting per contact would give 20
        // instead of 10.
        eng::GameObject* star = eng::instantiate(starTemplate(), {0.75f + float(i) * 0.05f, 0, 0});
        star->getComponent<eng::Rigidbody2D>()->setVelocity({0, 0});
    }
    toucher(content::tag::Player, {1, 0, 0});
    toucher(content::tag::TramplingCollider, {1, 0, 0});
    frames(3);
    EXPECT_EQ(G::getstarcnt, 10);
}

TEST_F(Pickups, UntouchedStarVanishesAfterTenSecondsButNotWhilePaused) {
    eng::Ref<eng::GameObject> star = eng::instantiate(starTemplate(), {0, 0, 0});
    frames(300); // 5 s
    ASSERT_TRUE(star);
    eng::Time::setTimeScale(0);
    // These 1200 frames are 20 s of real time, twice a star's life, so a countdown that ignored
    // the time scale would remove the star here.
    frames(1200);
    ASSERT_TRUE(star);
    // Half the life must be left after the pause; the tolerance of 0.02 is slightly more than one
    // frame of 1/60 s.
    EXPECT_NEAR(star->getComponent<PointStarController>()->remaintime, 5.0f, 0.02f);
    eng::Time::setTimeScale(1);
    frames(290); // 9.83 s of game time
    EXPECT_TRUE(star);
    // 300 + 290 + 12 = 602 unpaused frames make 10.03 s, so the end of the life is pinned to the
    // 12 frames after 9.83 s.
    frames(12); // past 10 s
    EXPECT_FALSE(star);
}

TEST_F(Pickups, CrystalOpensOnlyForABody) {
    // Player comes last because its case leaves a flash in the scene; the two refused touches run
    // before there is one.
    for (const char* tag :
         {content::tag::TramplingCollider, content::tag::AttackCollider, content::tag::Player}) {
        SCOPED_TRACE(tag);
        g_built = 0;
        eng::Ref<eng::GameObject> crystal = scene->createObject("Crystal");
        crystal->setTag(content::tag::MagicalStone);
        crystal->setLayer(content::layer::PickUp);
        eng::Rigidbody2DDef d;
        d.gravityScale = 0;
        crystal->addComponent<eng::Rigidbody2D>(d);
        crystal->addComponent<eng::BoxCollider2D>(eng::Vec2{1, 1})->setTrigger(true);
        crystal->addComponent<FriendCrystalController>()->openflashobj = flashTemplate();
        // The toucher stands 0.3 to the side, still well inside the crystal's box. The offset lets
        // the position check below tell a flash placed at the toucher from one placed at the
        // crystal.
        eng::GameObject* t = toucher(tag, {0.3f, 0, 0});
        frames(3);
        bool body = std::string(tag) == content::tag::Player;
        EXPECT_EQ(!crystal, body);
        EXPECT_EQ(g_built, body ? 1 : 0);
        if (body) {
            eng::GameObject* flash = scene->find("TestFlash");
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->transform().position(), t->transform().position());
        }
        eng::GameObject::destroy(crystal.get());
        eng::GameObject::destroy(t);
        frames(1);
    }
}

TEST_F(Pickups, EffectPoolBuildsEachEffectOnceAndKeepsNone) {
    eng::GameObject* pool = scene->createObject("ObjectPool");
    // The same template is listed twice, so a build count of 2 means one build per entry, not one
    // per distinct template.
    pool->addComponent<ObjectPoolController>()->objects = {flashTemplate(), flashTemplate()};
    eng::GameObject* empty = scene->createObject("EmptyPool");
    empty->addComponent<ObjectPoolController>();
    // Counted once both pool objects exist and before the first frame. An equal count afterwards
    // means the effects that were built have gone again, while the pools stay.
    size_t before = scene->roots().size();
    frames(2);
    EXPECT_EQ(g_built, 2);
    EXPECT_EQ(scene->roots().size(), before);
    EXPECT_EQ(scene->find("TestFlash"), nullptr);
    // The two constants are pinned by number, so renumbering them fails here.
    EXPECT_EQ(ObjectPoolController::SLASH_BLUE_1, 0);
    EXPECT_EQ(ObjectPoolController::HIT_PINK_1, 1);
}

TEST_F(Pickups, GoalGateLogsTheTagAndLayerOfWhatTouchesIt) {
    eng::GameObject* gate = scene->createObject("GoalGate");
    gate->setTag(content::tag::GoalGate);
    gate->setLayer(content::layer::PickUp);
    gate->addComponent<eng::BoxCollider2D>(eng::Vec2{1, 4})->setTrigger(true);
    gate->addComponent<StageGoalController>();
    eng::GameObject* runner = toucher(content::tag::Player, {0, 0, 0});
    eng::Rigidbody2DDef d;
    d.gravityScale = 0;
    // Neither the gate nor the toucher has a body of its own, so the runner gets one for the
    // physics to report the contact. With no gravity it stays inside the gate.
    runner->addComponent<eng::Rigidbody2D>(d);
    frames(3);
    // The overlap lasts through the three frames, yet the line must appear once: it belongs to the
    // entry, not to each step of contact.
    EXPECT_EQ(eng::Log::count("tag:Player:Player"), 1);
}

TEST_F(Pickups, MagicalStoneGoesOnceFarBehindTheParty) {
    eng::Ref<eng::GameObject> stone = scene->createObject("Stone");
    stone->transform().setPosition({0, 0, 0});
    stone->addComponent<MagicalStoneController>();
    // A lead of 100 is not enough to remove the stone and 300 is, so the limit lies somewhere
    // between; the test does not fix it more closely.
    party->moveLeaderTo({100, 0, 0});
    frames(2);
    EXPECT_TRUE(stone);
    party->empty();
    // The leader object is already far enough away, but the party has no members now, so its
    // position must not count.
    party->leader().transform().setPosition({300, 0, 0});
    frames(2);
    EXPECT_TRUE(stone);
    // Slot and count are filled together to make the leader a member again. Nothing moves in this
    // step, so the membership alone is what removes the stone.
    party->controller().partymember[0] = &party->leader();
    party->controller().nowplayercnt = 1;
    frames(1);
    EXPECT_FALSE(stone);
}

} // namespace
