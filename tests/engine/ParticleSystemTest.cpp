// Particles: emission counts (rate, bursts, cap, delay), stop and fade, local vs world space,
// activation, determinism, and that effects never touch the game's random source.
#include "engine/fx/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

// Steps particle systems in frames of 1/60 s and checks their counts, state flags, positions and
// drawn vertices. Tests take a quiet baseline of settings, switch on what they need and hand it to
// the fixture's factory, which puts the systems in one shared scene. Brightness and position are
// read by drawing into a separate draw list. The template test opens its own scene instead.
class Particles : public test::EngineFixture {
protected:
    // The scene opens on the first call and is reused after that, so code that uses the scene
    // member directly must call this first. Settings come by value: a test may go on editing its
    // own copy without changing a system already made.
    eng::ParticleSystem* make(eng::ParticleSettings s, const char* name = "Fx") {
        if (!scene) scene = &openScene("S");
        return scene->createObject(name)->addComponent<eng::ParticleSystem>(std::move(s));
    }
    // The 10 s lifetime outlasts the longest case in the count test (160 frames, 2.67 s), so there
    // the live count equals the number emitted.
    static eng::ParticleSettings still() {
        eng::ParticleSettings s;
        s.speed = 0;
        s.lifetime = 10;
        s.rateOverTime = 0;
        return s;
    }
    eng::Scene* scene = nullptr;
};

TEST_F(Particles, EmissionCountsFollowRateBurstsDelayAndCap) {
    struct Case {
        const char* label;
        eng::ParticleSettings settings;
        int frames;
        size_t expected;
    };
    auto with = [](auto edit) {
        eng::ParticleSettings s = still();
        edit(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"30 per second for one second", with([](auto& s) { s.rateOverTime = 30; }), 60, 30},
        {"burst at 0 plus two repeats", with([](auto& s) {
             // Five particles at 0, 0.1 and 0.2 s give 15, well inside the 0.5 s run.
             s.bursts = {{0, 5, 3, 0.1f}};
         }),
         30, 15},
        {"burst each loop", with([](auto& s) {
             // 160 frames are 2.67 s: bursts at 0.5, 1.5 and 2.5 s give 3 * 4 = 12.
             s.bursts = {{0.5f, 4}};
         }),
         160, 12},
        {"non-looping emits for one duration", with([](auto& s) {
             s.rateOverTime = 20;
             s.looping = false;
             s.duration = 0.5f;
         }),
         120, 10},
        {"start delay", with([](auto& s) {
             // Only the second half of the one-second run emits: 0.5 s * 60 = 30.
             s.rateOverTime = 60;
             s.startDelay = 0.5f;
         }),
         60, 30},
        {"cap", with([](auto& s) {
             s.rateOverTime = 100;
             s.maxParticles = 25;
         }),
         60, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* ps = make(c.settings);
        frames(c.frames);
        // One particle of slack, since a birth due right at a frame boundary may fall on either
        // side of it.
        EXPECT_NEAR(double(ps->particleCount()), double(c.expected), 1.0);
        eng::GameObject::destroy(&ps->gameObject());
        frames(1);
    }
}

/// Highest vertex alpha the system draws now.
float brightest(eng::ParticleSystem* ps) {
    eng::DrawList list;
    ps->draw(list);
    // Starting at 0 makes an empty draw list read as fully faded.
    float a = 0;
    for (auto& v : list.vertices())
        a = std::max(a, v.color.a);
    return a;
}

TEST_F(Particles, StopEndsEmissionAndLiveParticlesFadeOut) {
    eng::ParticleSettings s = still();
    s.rateOverTime = 50;
    s.lifetime = 0.5f;
    auto* ps = make(s);
    frames(30);
    ASSERT_GT(ps->particleCount(), 0u);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive()) << "particles are still there";
    float before = brightest(ps);
    frames(10);
    EXPECT_LT(brightest(ps), before) << "fading with age: nothing new is born";
    // 31 frames since the stop exceed the 0.5 s lifetime (30 frames), so even the particle born
    // last has expired.
    frames(21);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isAlive());

    // With a stop fade, long-lived particles are gone within the fade time.
    s.lifetime = 30;
    s.stopFadeTime = 0.25f;
    auto* slow = make(s, "Slow");
    frames(20);
    float lit = brightest(slow);
    slow->stop();
    // 6 of the fade's 15 frames: a linear fade leaves 0.6 of the brightness, under the 0.7 limit,
    // while ageing over 30 s alone would hardly dim anything.
    frames(6);
    float mid = brightest(slow);
    EXPECT_LT(mid, lit * 0.7f);
    EXPECT_GT(mid, 0.0f);
    frames(10);
    EXPECT_EQ(slow->particleCount(), 0u);

    // Play after stop starts a new cycle.
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    frames(6);
    EXPECT_GT(ps->particleCount(), 0u);

    // A non-looping effect stops playing by itself once its last particle is gone.
    s = still();
    // The burst comes at 0, emission ends at 0.2 s and the particles die at 0.3 s. At 15 frames
    // (0.25 s) the system is between the two: still playing, no longer emitting. An explicit stop
    // differs, as it clears isPlaying while particles remain.
    s.looping = false;
    s.duration = 0.2f;
    s.lifetime = 0.3f;
    s.bursts = {{0, 3}};
    auto* once = make(s, "Once");
    frames(15);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(once->isEmitting());
    frames(20);
    EXPECT_FALSE(once->isAlive());
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterWorldOnesStayBehind) {
    eng::ParticleSettings s = still();
    s.bursts = {{0, 1}};
    // One cycle of 5 s, so the burst cannot repeat during the test and each system keeps exactly
    // one particle.
    s.looping = false;
    s.duration = 5;
    auto* local = make(s, "Local");
    s.space = eng::SimulationSpace::World;
    auto* world = make(s, "World");
    // The particles must be born at the origin before the emitters move; otherwise both would
    // start at x = 5 and the spaces could not be told apart.
    frames(1);
    ASSERT_EQ(local->particleCount(), 1u);
    ASSERT_EQ(world->particleCount(), 1u);
    local->transform().setPosition({5, 0, 0});
    world->transform().setPosition({5, 0, 0});
    frames(1);

    // Averages the drawn vertices, so it needs at least one; the count checks above come first for
    // that reason.
    auto centre = [](eng::ParticleSystem* ps) {
        eng::DrawList list;
        ps->draw(list);
        eng::Vec2 sum{};
        for (auto& v : list.vertices())
            sum += v.pos;
        return sum / float(list.vertices().size());
    };
    EXPECT_NEAR(centre(local).x, 5, 1e-4) << "local: carried along";
    EXPECT_NEAR(centre(world).x, 0, 1e-4) << "world: left where it was born";
}

TEST_F(Particles, GravityAndDirectionActInWorldAndEmitterSpace) {
    eng::ParticleSettings s = still();
    s.bursts = {{0, 1}};
    s.speed = 4;
    s.direction = 0; // along the emitter's x
    s.gravity = {0, -10};
    s.space = eng::SimulationSpace::World;
    auto* ps = make(s);
    // Gravity must not turn with the emitter: rotated by 90 degrees it would push along x, and
    // velocity.x would be about 0.17 instead of 0.
    ps->transform().setLocalRotation(90); // emitter x points up
    frames(1);
    ASSERT_EQ(ps->particleCount(), 1u);
    const auto& p = ps->particles().front();
    EXPECT_NEAR(p.velocity.x, 0, 1e-4);
    EXPECT_NEAR(p.velocity.y, 4 - 10.0f / 60.0f, 1e-4) << "launched up, pulled down";
}

TEST_F(Particles, SameSeedSameParticlesAndTheGameRandomSourceIsUntouched) {
    eng::ParticleSettings s;
    s.rateOverTime = 40;
    s.spread = 90;
    s.speed = {1, 3};
    s.shape = eng::EmitShape::Circle;
    // Returns the positions after 20 frames, then removes the system so that the next run does not
    // share the scene with it.
    auto run = [&] {
        auto* ps = make(s);
        frames(20);
        std::vector<eng::Vec2> out;
        for (auto& p : ps->particles())
            out.push_back(p.position);
        eng::GameObject::destroy(&ps->gameObject());
        frames(1);
        return out;
    };
    eng::Random::seed(99);
    uint32_t expectedNext;
    {
        // Looks ahead at the first value after seed 99, then seeds again so the run starts from
        // that same state. If a particle drew from this source, the later next() would return a
        // different value.
        eng::Random::seed(99);
        expectedNext = eng::Random::next();
        eng::Random::seed(99);
    }
    eng::Time::reset();
    auto a = run();
    EXPECT_EQ(eng::Random::next(), expectedNext) << "effects draw from their own generator";
    eng::Time::reset();
    auto b = run();
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    // A size mismatch above does not end the test, so the shorter length keeps the indices in
    // range.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        EXPECT_EQ(a[i], b[i]);
}

TEST_F(Particles, ExplicitStopBeforeWakingWinsOverPlayOnAwakeAndActivationReplays) {
    eng::ParticleSettings s = still();
    s.rateOverTime = 30;
    eng::Template tmpl{"Effect", [&](eng::GameObject& root) {
                           auto* ps = root.addComponent<eng::ParticleSystem>(s);
                           // Runs while the template is still building the object, before the
                           // system wakes; the stop has to cancel the pending play-on-awake start.
                           ps->stop(); // as a controller does on creation
                       }};
    openScene("S");
    auto* ps = eng::instantiate(&tmpl, {})->getComponent<eng::ParticleSystem>();
    frames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0u);

    ps->gameObject().setActive(false);
    ps->gameObject().setActive(true);
    EXPECT_TRUE(ps->isPlaying()) << "activation replays a play-on-awake system";
    frames(10);
    EXPECT_GT(ps->particleCount(), 0u);
    ps->gameObject().setActive(false);
    EXPECT_EQ(ps->particleCount(), 0u) << "deactivation clears";
}

TEST_F(Particles, PlayAndStopReachChildSystems) {
    eng::ParticleSettings s = still();
    s.rateOverTime = 30;
    // Without this the child would start by itself, and its playing would not show that the
    // parent's play() reached it.
    s.playOnAwake = false;
    auto* parent = make(s, "Parent");
    auto* child = scene->createObject("VesperinAttack_Local", &parent->gameObject())
                      ->addComponent<eng::ParticleSystem>(s);
    parent->play();
    EXPECT_TRUE(child->isPlaying());
    parent->stop(false);
    EXPECT_TRUE(child->isPlaying()) << "without children";
    // The parent is already stopped here, yet the call must still pass on to the child.
    parent->stop();
    EXPECT_FALSE(child->isPlaying());
}

} // namespace
