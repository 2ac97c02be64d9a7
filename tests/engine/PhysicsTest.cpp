// Physics layer: contact dispatch after the step, forces and impulses, the ground filter and
// line casts, on a real Box2D world.
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/NativeAccess.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace {

using namespace eng;

struct ContactLog {
    std::vector<std::string> lines;
};
ContactLog* g_log = nullptr;

class Listener : public Behaviour {
public:
    explicit Listener(bool destroySelfOnEnter = false) : destroySelf_(destroySelfOnEnter) {}
    void onTriggerEnter(GameObject& other) override {
        g_log->lines.push_back(gameObject().name() + " enter " + other.name() +
                               " tag=" + other.tag());
        if (destroySelf_) GameObject::destroy(&gameObject());
    }
    void onTriggerStay(GameObject&) override { ++stays; }
    void onCollisionEnter(const Collision2D& c) override {
        g_log->lines.push_back(gameObject().name() + " hit " + c.other->name());
        lastNormal = c.normal;
    }
    int stays = 0;
    Vec2 lastNormal;

private:
    bool destroySelf_;
};

class Physics : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_log = &log;
        PhysicsWorld::setDefaultGravity({0, 0});
    }
    void TearDown() override {
        g_log = nullptr;
        PhysicsWorld::setDefaultGravity({0, -9.81f});
        EngineFixture::TearDown();
    }

    GameObject* body(Scene& s, const char* name, Vec2 pos, Vec2 size, bool trigger,
                     BodyType type = BodyType::Dynamic, float mass = 1) {
        GameObject* o = s.createObject(name);
        o->transform().setPosition({pos.x, pos.y, 0});
        Rigidbody2DDef d;
        d.type = type;
        d.mass = mass;
        d.gravityScale = 0;
        o->addComponent<Rigidbody2D>(d);
        o->addComponent<BoxCollider2D>(size)->setTrigger(trigger);
        return o;
    }
    ContactLog log;
};

TEST_F(Physics, TriggerEntersOnceThenStaysAndEntersAgainAfterLeaving) {
    Scene& s = openScene("S");
    GameObject* a = body(s, "A", {0, 0}, {1, 1}, true);
    GameObject* b = body(s, "B", {0.5f, 0}, {1, 1}, false);
    auto* la = a->addComponent<Listener>();
    b->addComponent<Listener>();
    frames(12); // 10 physics steps
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"A enter B tag=Untagged", "B enter A tag=Untagged"}));
    EXPECT_GE(la->stays, 8);

    b->transform().setPosition({5, 0, 0});
    frames(3);
    b->transform().setPosition({0.2f, 0, 0});
    frames(3);
    EXPECT_EQ(log.lines.size(), 4u) << "a new overlap is a new enter";
}

TEST_F(Physics, AProjectileThatEndsItselfStillReachesItsTarget) {
    Scene& s = openScene("S");
    GameObject* bullet = body(s, "Bullet", {0, 0}, {0.5f, 0.5f}, true, BodyType::Kinematic);
    bullet->setTag("AttackCollider");
    GameObject* enemy = body(s, "Enemy", {0.2f, 0}, {1, 1}, false);
    // The bullet's handler runs first (it was created first) and destroys the bullet.
    bullet->addComponent<Listener>(true);
    enemy->addComponent<Listener>();
    frames(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Bullet enter Enemy tag=Untagged",
                                                   "Enemy enter Bullet tag=AttackCollider"}));
    frames(3);
    EXPECT_EQ(log.lines.size(), 2u) << "a destroyed object makes no further contacts";
}

// A collider of several parts touching another through more than one of them is one contact:
// one enter for each side, then one stay per step, also when a second pair touches meanwhile.
TEST_F(Physics, AColliderOfSeveralPartsMakesOneContact) {
    Scene& s = openScene("S");
    GameObject* comb = s.createObject("Comb");
    Rigidbody2DDef d;
    d.gravityScale = 0;
    comb->addComponent<Rigidbody2D>(d);
    comb->addComponent<PolygonCollider2D>(
            std::vector<std::vector<Vec2>>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                           {{1.5f, 0}, {2.5f, 0}, {2.5f, 1}, {1.5f, 1}},
                                           {{3, 0}, {4, 0}, {4, 1}, {3, 1}}})
        ->setTrigger(true);
    auto* lc = comb->addComponent<Listener>();
    GameObject* bar = body(s, "Bar", {2, 0.5f}, {4, 0.5f}, false);
    auto* lb = bar->addComponent<Listener>();
    frames(6); // 5 physics steps
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Comb enter Bar tag=Untagged",
                                                   "Bar enter Comb tag=Untagged"}));
    const int stays = lc->stays;
    EXPECT_EQ(lb->stays, stays);
    body(s, "Dot", {3.5f, 0.9f}, {0.2f, 0.2f}, false)->addComponent<Listener>();
    frames(6);
    EXPECT_EQ(log.lines.size(), 4u) << "the new pair enters once, the old one stays";
    EXPECT_EQ(lb->stays - stays, 5) << "one stay per step for the pair, whatever touches";
}

// Benchmarks time Box2D's step from outside; where the engine silences Box2D's own profile timer
// (it reads the clock many times a step), the profile reads zero and the step is still timed.
TEST_F(Physics, TheStepIsTimedFromOutsideAndBox2DsProfileIsQuiet) {
    Scene& s = openScene("S");
    for (int i = 0; i < 4; ++i)
        body(s, "Box", {float(i) * 2, 0}, {1, 1}, false);
    PhysicsWorld::setStepTiming(true);
    frames(6);
    PhysicsWorld::setStepTiming(false);
    EXPECT_GT(s.physics().stepCount(), 0u);
    EXPECT_GT(s.physics().stepSeconds(), 0.0);
    const double timed = s.physics().stepSeconds();
    frames(3);
    EXPECT_EQ(s.physics().stepSeconds(), timed) << "untimed steps add nothing";
    if (PhysicsWorld::box2dProfileQuiet()) {
        EXPECT_EQ(nativeWorld(s.physics())->GetProfile().step, 0.0f);
    }
}

TEST_F(Physics, OneStepForceAndImmediateImpulse) {
    Scene& s = openScene("S");
    GameObject* o = body(s, "O", {0, 0}, {1, 1}, false, BodyType::Dynamic, 2.0f);
    auto* rb = o->getComponent<Rigidbody2D>();
    frames(1);
    rb->addForce({0, 1000});
    EXPECT_EQ(rb->velocity().y, 0.0f) << "a force waits for the step";
    frames(2); // one physics step
    EXPECT_NEAR(rb->velocity().y, 1000 * Time::fixedDeltaTime() / 2.0f, 1e-3);
    frames(3);
    EXPECT_NEAR(rb->velocity().y, 10.0f, 1e-3) << "the force acted for one step only";

    rb->setVelocity({0, 0});
    rb->addForce({-5, 5}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, -2.5f, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 2.5f, 1e-4);
}

// 50 Hz steps under 60 Hz frames: the transform moves by 0, 1 or 2 steps a frame, the drawn
// body (and what hangs below it) by the same amount every frame, until code places it.
TEST_F(Physics, ABodyIsDrawnEvenlyBetweenItsStepsUntilCodePlacesIt) {
    Scene& s = openScene("S");
    GameObject* o = body(s, "O", {0, 0}, {1, 1}, false);
    GameObject* held = s.createObject("Held", o);
    Rigidbody2DDef still;
    still.gravityScale = 0;
    still.interpolate = false;
    GameObject* plain = s.createObject("Plain");
    plain->addComponent<Rigidbody2D>(still)->setVelocity({6, 0});
    auto* rb = o->getComponent<Rigidbody2D>();
    rb->setVelocity({6, 0});
    frames(3);
    auto drawn = [&] { return o->transform().position().x + o->drawShiftInHierarchy().x; };
    float last = drawn();
    int framesWithoutStep = 0;
    for (int i = 0; i < 12; ++i) {
        float before = o->transform().position().x;
        frames(1);
        if (o->transform().position().x == before) ++framesWithoutStep;
        EXPECT_NEAR(drawn() - last, 6.0f / 60.0f, 1e-4f) << i;
        EXPECT_EQ(held->drawShiftInHierarchy().x, o->drawShift().x) << "children move with it";
        EXPECT_EQ(plain->drawShift().x, 0.0f) << "a body that asked not to be";
        last = drawn();
    }
    EXPECT_GE(framesWithoutStep, 2);

    o->transform().setPosition({20, 0, 0});
    EXPECT_EQ(o->drawShift().x, 0.0f) << "placed: drawn where it was put";
    EXPECT_EQ(held->drawShiftInHierarchy().x, 0.0f);
}

TEST_F(Physics, GroundFilterAcceptsStandingAndRejectsTheSide) {
    PhysicsWorld::setDefaultGravity({0, -30});
    Scene& s = openScene("S");
    GameObject* floor = s.createObject("Floor");
    floor->addComponent<BoxCollider2D>(Vec2{10, 1});
    GameObject* wall = s.createObject("Wall");
    wall->transform().setPosition({20, 5, 0});
    wall->addComponent<BoxCollider2D>(Vec2{1, 10});

    GameObject* stander = s.createObject("Stander");
    stander->transform().setPosition({0, 1.2f, 0});
    Rigidbody2DDef d;
    d.freezeRotation = true;
    auto* rbStand = stander->addComponent<Rigidbody2D>(d);
    stander->addComponent<BoxCollider2D>(Vec2{1, 1});
    stander->addComponent<Listener>();

    GameObject* pusher = s.createObject("Pusher");
    pusher->transform().setPosition({19.0f, 5, 0});
    Rigidbody2DDef d2;
    d2.gravityScale = 0;
    d2.freezeRotation = true;
    auto* rbPush = pusher->addComponent<Rigidbody2D>(d2);
    pusher->addComponent<BoxCollider2D>(Vec2{1, 1});
    pusher->addComponent<Listener>();

    for (int i = 0; i < 60; ++i) {
        rbPush->setVelocity({5, 0});
        frames(1);
    }
    auto ground = ContactFilter2D::ground();
    EXPECT_TRUE(rbStand->isTouching(ground));
    EXPECT_FALSE(rbPush->isTouching(ground));
    ContactFilter2D any;
    EXPECT_TRUE(rbPush->isTouching(any));
    EXPECT_NEAR(pusher->getComponent<Listener>()->lastNormal.x, -1, 1e-3)
        << "the normal points from the wall towards the pusher";
}

TEST_F(Physics, LinecastHonoursTheLayerMask) {
    Layers::define(8, "Floor");
    Layers::define(9, "Other");
    Scene& s = openScene("S");
    GameObject* floor = s.createObject("Floor");
    floor->setLayer("Floor");
    floor->addComponent<BoxCollider2D>(Vec2{4, 1});
    GameObject* other = s.createObject("Box");
    other->setLayer("Other");
    other->transform().setPosition({0, 3, 0});
    other->addComponent<BoxCollider2D>(Vec2{1, 1});
    frames(1);

    auto hit = s.physics().linecast({0, 5}, {0, -5}, Layers::mask({"Floor"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object, floor);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4);
    EXPECT_FALSE(s.physics().linecast({3, 5}, {3, -5}, Layers::mask({"Floor"})));
    EXPECT_FALSE(s.physics().linecast({0, 5}, {0, 5}, Layers::mask({"Floor"}))) << "zero length";

    // A floor moved by code is found where the frame's last fixed point saw it, and at its new
    // place from the next frame on: the query itself moves nothing.
    floor->transform().setPosition({10, 0, 0});
    EXPECT_FALSE(s.physics().linecast({10, 5}, {10, -5}, Layers::mask({"Floor"})));
    EXPECT_TRUE(s.physics().linecast({0, 5}, {0, -5}, Layers::mask({"Floor"})));
    frames(1);
    EXPECT_TRUE(s.physics().linecast({10, 5}, {10, -5}, Layers::mask({"Floor"})));
    EXPECT_FALSE(s.physics().linecast({0, 5}, {0, -5}, Layers::mask({"Floor"})));
}

// Asks the world what an onlooker (the demo autopilot) asks, after the frame's updates moved
// things by code: whether a body stands, and what lies below it.
class Onlooker : public Behaviour {
public:
    Rigidbody2D* watched = nullptr;
    void lateUpdate() override {
        if (!watched) return;
        asked += watched->isTouching(ContactFilter2D{}) ? 1 : 0;
        Vec3 p = watched->transform().position();
        asked += gameObject().scene()->physics().linecast({p.x, p.y}, {p.x, p.y - 5}, ~0u) ? 1 : 0;
    }
    int asked = 0;
};

// Moves a projectile by code each frame and lays pickups in its path, as an attack wave and a
// knocked-out enemy's stars do.
class WaveAndStars : public Behaviour {
public:
    GameObject* wave = nullptr;
    Rigidbody2D* runner = nullptr;
    float stride = 0.5f;
    void update() override {
        ++frame_;
        wave->transform().setPosition({stride * float(frame_), 0.05f * float(frame_ % 7), 0});
        runner->setVelocity({3, frame_ % 20 < 10 ? 1.0f : -1.0f});
        for (int k = 0; k < 3; ++k) {
            GameObject* star = gameObject().scene()->createObject("Star" + std::to_string(frame_) +
                                                                  "_" + std::to_string(k));
            star->transform().setPosition(
                {stride * float(frame_ + 3) + 0.2f * float(k), 0.3f * float(k - 1), 0});
            star->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f})->setTrigger(true);
            if (k == 1) star->addComponent<Rigidbody2D>()->setVelocity({-1, 0});
            stars_.push_back(star);
        }
        // Old stars go, so Box2D reuses their places for new ones.
        if (stars_.size() > 9) {
            GameObject::destroy(stars_.front());
            stars_.erase(stars_.begin());
        }
    }

private:
    int frame_ = 0;
    std::vector<GameObject*> stars_;
};

// A projectile moved by code sweeps through pickups laid each frame: the order in which it meets
// them, and where everything ends, do not depend on whether someone asked questions meanwhile.
// (A query that synced the world mid-frame changed the order in which Box2D found new contacts,
// and a recorded demo then replayed differently without its autopilot.)
TEST_F(Physics, QueriesChangeNothingAboutTheRun) {
    auto play = [&](float stride, bool onlooker) {
        test::resetEngine();
        log.lines.clear();
        Scene& s = openScene("S");
        GameObject* wave = body(s, "Wave", {0, 0}, {1.5f, 1.5f}, true, BodyType::Kinematic);
        wave->addComponent<Listener>();
        GameObject* runner = body(s, "Runner", {0, 2}, {1, 1}, false);
        auto* driver = s.createObject("Driver")->addComponent<WaveAndStars>();
        driver->wave = wave;
        driver->stride = stride;
        driver->runner = runner->getComponent<Rigidbody2D>();
        if (onlooker)
            s.createObject("Onlooker")->addComponent<Onlooker>()->watched =
                runner->getComponent<Rigidbody2D>();
        frames(150);
        Vec3 p = runner->transform().position();
        std::vector<std::string> out = log.lines;
        out.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
        SceneManager::closeAll();
        return out;
    };
    // Strides past Box2D's margin around a moving shape, so each move re-files the wave.
    for (float stride : {0.51f, 0.7f}) {
        SCOPED_TRACE(stride);
        std::vector<std::string> alone = play(stride, false);
        ASSERT_GT(alone.size(), 100u) << "the wave meets the stars";
        EXPECT_EQ(play(stride, true), alone);
    }
}

TEST_F(Physics, LinecastStartingInsideAColliderHitsItAtOnceUnlessAskedNotTo) {
    Layers::define(8, "Floor");
    Scene& s = openScene("S");
    GameObject* slope = s.createObject("Slope");
    slope->setLayer("Floor");
    slope->transform().setRotation(10); // a tilted floor: its surface rises to the right
    slope->addComponent<BoxCollider2D>(Vec2{20, 2});
    GameObject* below = s.createObject("Below");
    below->setLayer("Floor");
    below->transform().setPosition({2, -6, 0});
    below->addComponent<BoxCollider2D>(Vec2{4, 1});
    frames(1);

    // From just under the surface: the slope itself, at the start point.
    Vec2 a{5, 0.9f};
    auto hit = s.physics().linecast(a, {5, -8}, Layers::mask({"Floor"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object, slope);
    EXPECT_EQ(hit.fraction, 0.0f);
    EXPECT_EQ(hit.point, a);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // Without it, the ray leaves the slope unseen and finds what lies below.
    auto through = s.physics().linecast({2, 0.5f}, {2, -8}, Layers::mask({"Floor"}), false, false);
    ASSERT_TRUE(through);
    EXPECT_EQ(through.object, below);
    // The mask still decides.
    EXPECT_FALSE(s.physics().linecast(a, {5, -1}, Layers::mask({"Default"})));
}

// Whether a segment meets anything is what the closest-collider query would say, for segments
// that start inside, cross several colliders, only triggers or nothing, under every option.
TEST_F(Physics, LinecastMeetsAgreesWithTheClosestHit) {
    Layers::define(8, "Floor");
    Layers::define(9, "Other");
    Scene& s = openScene("S");
    auto box = [&](const char* name, const char* layer, Vec3 at, Vec2 size, float turn) {
        GameObject* o = s.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        o->transform().setRotation(turn);
        return o->addComponent<BoxCollider2D>(size);
    };
    box("Slope", "Floor", {0, 0, 0}, {12, 2}, 10);
    box("Low", "Floor", {3, -5, 0}, {4, 1}, 0);
    box("Crate", "Other", {-2, 2, 0}, {1, 1}, 0);
    box("Gate", "Floor", {6, 2, 0}, {1, 3}, 0)->setTrigger(true);
    frames(1);

    const uint32_t masks[] = {Layers::mask({"Floor"}), Layers::mask({"Other"}), ~0u, 0};
    int met = 0, missed = 0;
    for (float x = -8; x <= 8; x += 0.5f)
        for (float y : {4.0f, 0.9f, 0.0f, -3.0f})
            for (Vec2 d : {Vec2{0, -9}, Vec2{3, -2}, Vec2{-2, 5}, Vec2{0.2f, -0.2f}})
                for (uint32_t mask : masks)
                    for (int options = 0; options < 4; ++options) {
                        const bool triggers = options & 1, inside = options & 2;
                        const Vec2 a{x, y}, b = a + d;
                        const bool closest =
                            bool(s.physics().linecast(a, b, mask, triggers, inside));
                        EXPECT_EQ(s.physics().linecastMeets(a, b, mask, triggers, inside), closest)
                            << x << "," << y << " towards " << d.x << "," << d.y << " mask " << mask
                            << " options " << options;
                        (closest ? met : missed) += 1;
                    }
    EXPECT_GT(met, 100);
    EXPECT_GT(missed, 100);
}

// A frame point's sync is skipped when only objects without bodies or colliders moved since the
// last one. Whatever a sync does reach must still reach it at that point, with an unrelated
// object moved beside it (as the camera moves every frame).
TEST_F(Physics, AFramePointSyncsWhatChangedBesideUnrelatedMoves) {
    Layers::define(8, "Floor");
    const uint32_t floorMask = Layers::mask({"Floor"});
    Scene& s = openScene("S");
    GameObject* bystander = s.createObject("Camera");
    auto moveBystander = [&] {
        Vec3 p = bystander->transform().position();
        bystander->transform().setPosition({p.x + 1, p.y, p.z});
    };
    GameObject* floor = s.createObject("Floor");
    floor->setLayer("Floor");
    auto* floorBox = floor->addComponent<BoxCollider2D>(Vec2{2, 1});
    // A rider: a body of its own on an object below a moving body's.
    GameObject* carrier = s.createObject("Carrier");
    carrier->transform().setPosition({20, 0, 0});
    Rigidbody2DDef free;
    free.gravityScale = 0;
    auto* carrierBody = carrier->addComponent<Rigidbody2D>(free);
    GameObject* rider = s.createObject("Rider", carrier);
    rider->setLayer("Floor");
    Rigidbody2DDef carried;
    carried.type = BodyType::Kinematic;
    rider->addComponent<Rigidbody2D>(carried);
    rider->addComponent<BoxCollider2D>(Vec2{1, 1});
    GameObject* doomed = body(s, "Doomed", {-20, 0}, {1, 1}, false);
    frames(1);
    ASSERT_FALSE(s.physics().linecast({1.5f, 5}, {1.5f, -5}, floorMask));

    // A collider resized while nothing else about it moved.
    floorBox->setSize({4, 1});
    moveBystander();
    s.physics().syncIfMoved();
    EXPECT_TRUE(s.physics().linecast({1.5f, 5}, {1.5f, -5}, floorMask)) << "the resized floor";

    // A body destroyed this frame leaves the world at the frame point, not at the frame's end.
    const size_t bodies = s.physics().bodyCount();
    GameObject::destroy(doomed);
    moveBystander();
    s.physics().syncIfMoved();
    EXPECT_EQ(s.physics().bodyCount(), bodies - 1) << "the destroyed body";

    // The carrier's write-back moves the rider's object after the rider's own: the rider's body
    // is placed at the next frame point.
    carrierBody->setVelocity({50, 0});
    s.physics().step(0.02f);
    const float riderX = rider->transform().position().x;
    ASSERT_GT(riderX, 20.5f);
    moveBystander();
    s.physics().syncIfMoved();
    auto hit = s.physics().linecast({riderX, 5}, {riderX, -5}, floorMask);
    EXPECT_EQ(hit.object, rider) << "the carried body where its object went";
}

TEST_F(Physics, LayerChangeStopsContactsAndDisabledCollidersLeave) {
    Layers::define(10, "UnTouchObject");
    Layers::setCollision(10, 0, false);
    Scene& s = openScene("S");
    GameObject* a = body(s, "A", {0, 0}, {1, 1}, true);
    GameObject* b = body(s, "B", {3, 0}, {1, 1}, false);
    a->addComponent<Listener>();
    frames(2);
    b->setLayer("UnTouchObject");
    b->transform().setPosition({0, 0, 0});
    frames(3);
    EXPECT_TRUE(log.lines.empty());
    b->setLayer(0);
    a->setActive(false);
    frames(3);
    EXPECT_TRUE(log.lines.empty());
    a->setActive(true);
    frames(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"A enter B tag=Untagged"}));
}

} // namespace

namespace {

using namespace eng;

class PhysicsRemoval : public test::EngineFixture {};

// A body whose colliders hold several fixtures each (a polygon of several convex parts) leaves the
// world whole, whether its object goes or only the body does at scene close.
TEST_F(PhysicsRemoval, ABodyWithMultiPartCollidersLeavesCleanly) {
    for (bool closeScene : {false, true}) {
        Scene& s = openScene("S");
        GameObject* o = s.createObject("Crate");
        o->addComponent<Rigidbody2D>();
        o->addComponent<PolygonCollider2D>(std::vector<std::vector<Vec2>>{
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{2, 0}, {3, 0}, {3, 1}, {2, 1}}});
        o->addComponent<BoxCollider2D>(Vec2{1, 1});
        o->addComponent<PolygonCollider2D>(std::vector<std::vector<Vec2>>{
            {{0, 2}, {1, 2}, {1, 3}}, {{2, 2}, {3, 2}, {3, 3}}, {{4, 2}, {5, 2}, {5, 3}}});
        frames(2);
        EXPECT_EQ(s.physics().bodyCount(), 1u);
        if (closeScene) {
            SceneManager::closeAll();
        } else {
            GameObject::destroy(o);
            frames(1);
            EXPECT_EQ(s.physics().bodyCount(), 0u);
        }
    }
}

} // namespace
