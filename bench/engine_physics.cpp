// The physics layer's own cost next to Box2D's: a runner-like scene (a party of 4 with attack and
// stomp areas, 40 enemies with trigger boxes and feet, 80 pickups, 20 obstacles, 40 floor
// segments) stepped through PhysicsWorld::step (sync, step, write-back, contact dispatch) and
// through b2World::Step alone on the same world.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/NativeAccess.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

namespace {

using namespace eng;

// Sets the horizontal speed anew on each fixed update, so contacts can't slow it for long, and
// passes the vertical speed through so that gravity still acts.
class Walker : public Behaviour {
public:
    // Not owned, and used without a null check: it must be set before the first fixed update.
    Rigidbody2D* rb = nullptr;
    float speed = -2;
    void fixedUpdate() override { rb->setVelocity({speed, rb->velocity().y}); }
};

// Resets the engine's global state first, so each call builds the same scene whatever ran before.
// The returned scene belongs to SceneManager and must not be kept across another call.
Scene& buildScene() {
    Runtime::reset();
    Layers::reset();
    PhysicsWorld::setDefaultGravity({0, -45});
    SceneManager::registerScene("Bench", [](Scene& s) {
        for (int i = 0; i < 40; ++i) {
            GameObject* f = s.createObject("Floor");
            // Floors 24 wide stand every 30 units, leaving gaps of 6. Centred at -6 and 12 high,
            // their top is at y 0, where a player 2 high and centred at 1 stands.
            f->transform().setPosition({i * 30.0f, -6.0f, 0});
            f->addComponent<BoxCollider2D>(Vec2{24, 12});
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* p = s.createObject("Player");
            p->transform().setPosition({10.0f - i * 3, 1.0f, 0});
            Rigidbody2DDef d;
            d.freezeRotation = true;
            p->addComponent<Rigidbody2D>(d);
            p->addComponent<BoxCollider2D>(Vec2{1.2f, 2});
            for (const char* n : {"AttackCollider", "TramplingCollider"}) {
                GameObject* c = s.createObject(n, p);
                c->transform().setLocalPosition({-1, 0.5f, 0});
                c->addComponent<BoxCollider2D>(Vec2{1.5f, 1.5f})->setTrigger(true);
            }
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* e = s.createObject("Enemy");
            e->transform().setPosition({20.0f + i * 19.0f, 1.0f, 0});
            Rigidbody2DDef d;
            d.freezeRotation = true;
            auto* rb = e->addComponent<Rigidbody2D>(d);
            e->addComponent<BoxCollider2D>(Vec2{1.5f, 1.5f})->setTrigger(true);
            // The enemy's own box is a trigger, which reports overlaps but holds nothing up; this
            // solid child is what can rest on the floor.
            GameObject* foot = s.createObject("Foot", e);
            foot->addComponent<BoxCollider2D>(Vec2{1.2f, 1.4f});
            e->addComponent<Walker>()->rb = rb;
        }
        for (int i = 0; i < 80; ++i) {
            GameObject* st = s.createObject("Star");
            st->transform().setPosition({5.0f + i * 13.0f, 4.0f, 0});
            Rigidbody2DDef d;
            d.mass = 0.1f;
            st->addComponent<Rigidbody2D>(d);
            st->addComponent<CircleCollider2D>(0.4f)->setTrigger(true);
        }
    });
    // The builder above runs only when the scene is loaded, so the active scene can be fetched
    // only after this.
    SceneManager::loadNow("Bench");
    Scene& s = *SceneManager::activeScene();
    // Fifty steps of 0.02 s let one second pass untimed, so bodies dropping into place don't
    // distort the measurement.
    for (int i = 0; i < 50; ++i)
        s.physics().step(0.02f); // settle
    return s;
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    Scene& s = buildScene();
    for (auto _ : state) {
        // Fixed updates go first so that the speeds Walker sets take effect in the step that
        // follows; their cost is part of the figure.
        Runtime::runFixedUpdates();
        s.physics().step(0.02f);
    }
}
BENCHMARK(BM_PhysicsWorldStep);

void BM_Box2DStepAlone(benchmark::State& state) {
    Scene& s = buildScene();
    b2World* w = eng::nativeWorld(s.physics());
    // Same time step, with 8 velocity and 3 position iterations. Fixed updates don't run here, so
    // Walker sets no speeds, and the engine's objects are not synchronised with the bodies.
    for (auto _ : state)
        w->Step(0.02f, 8, 3);
}
BENCHMARK(BM_Box2DStepAlone);

} // namespace

BENCHMARK_MAIN();
