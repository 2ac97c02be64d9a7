/*
 * Simulates and draws the particles of one emitter. Each step, driven by animationUpdate or by
 * simulate, moves and expires the living particles and then emits new ones, over time and in
 * bursts; draw turns the survivors into one triangle list. emitting_ means new particles are still
 * being made, playing_ that the system is still running: when a non-looping system reaches its
 * duration emitting_ drops first, and playing_ follows once the last particle is gone. Random
 * values come from a generator private to the system, seeded before its first draw.
 */
#include "engine/fx/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace eng {
namespace {

// Long simulate() calls advance in steps this long so that gravity and drag stay smooth.
constexpr float kMaxStep = 1.0f / 30.0f;

// A disc one unit across: opaque white centre fading to a transparent rim.
const VectorMesh& softSpot() {
    static const VectorMesh m = [] {
        constexpr int kSegments = 16;
        VectorMesh mesh;
        mesh.positions.push_back({0, 0});
        mesh.colors.push_back({1, 1, 1, 1});
        for (int i = 0; i < kSegments; ++i) {
            float a = 2 * kPi * float(i) / float(kSegments);
            mesh.positions.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
            mesh.colors.push_back({1, 1, 1, 0});
        }
        // A fan around the centre vertex; the modulo closes it, so i = 15 gives indices 0, 16, 1.
        for (int i = 0; i < kSegments; ++i)
            mesh.indices.insert(mesh.indices.end(),
                                {0u, uint32_t(1 + i), uint32_t(1 + (i + 1) % kSegments)});
        mesh.bounds = {{-0.5f, -0.5f}, {0.5f, 0.5f}};
        return mesh;
    }();
    return m;
}

uint64_t mix64(uint64_t h, uint64_t v) {
    // splitmix64 finaliser over a running hash: cheap and well spread.
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return h;
}

// Takes the exact bit pattern, so 0.0 and -0.0 hash differently.
uint64_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void integrate(ParticleSystem::Particle& p, float dt, Vec2 gravity, float drag) {
    p.velocity += gravity * dt;
    // Drag 2 over a 0.1 s step keeps 0.8 of the velocity. The clamp at 0 stops a large drag from
    // reversing the motion.
    if (drag > 0) p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.age += dt;
}

} // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) : settings_(std::move(settings)) {}

// Calls fn on this system first, then on those of the objects below it. Other particle systems on
// this same object are not visited.
template <class Fn> void ParticleSystem::forEachInHierarchy(bool withChildren, Fn&& fn) {
    fn(*this);
    if (!withChildren) return;
    // Depth first through the children; their own components included.
    std::vector<GameObject*> stack;
    // Children are pushed in reverse so that the first child comes off the stack first.
    for (auto it = gameObject().children().rbegin(); it != gameObject().children().rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Leaves out the destroyed object's whole subtree too, as its children are never pushed.
        if (o->isDestroyed()) continue;
        for (ParticleSystem* ps : o->getComponents<ParticleSystem>())
            fn(*ps);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(it->get());
    }
}

void ParticleSystem::play(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& ps) {
        ps.autoPlayPending_ = false;
        // A system still emitting is left alone. One that is only waiting for its last particles
        // starts again from time 0 and keeps those particles.
        if (ps.playing_ && ps.emitting_) return;
        ps.seedIfNeeded();
        ps.playing_ = ps.emitting_ = true;
        ps.playTime_ = 0;
        ps.emitCarry_ = 0;
        // Otherwise the first step would spread particles from wherever the emitter stood in its
        // previous run.
        ps.haveLastPos_ = false;
    });
}

void ParticleSystem::stop(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& ps) {
        ps.autoPlayPending_ = false;
        // Remembered before the flags drop: if emission had already ended, the remaining particles
        // live out their normal lives without a fade.
        bool wasEmitting = ps.emitting_;
        ps.playing_ = ps.emitting_ = false;
        float fade = ps.settings_.stopFadeTime;
        if (!wasEmitting || fade <= 0) return;
        for (Particle& p : ps.particles_) {
            if (p.fadeFrom >= 0) continue;
            p.fadeFrom = p.age;
            // With fade 0.5, a particle of age 1 and lifetime 5 now ends at 1.5. The minimum keeps
            // the fade from prolonging a life, and draw uses fadeFrom to lower the alpha.
            p.lifetime = std::min(p.lifetime, p.age + fade);
        }
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::setRandomSeed(uint64_t seed) {
    rngState_ = 0;
    // The increment of this generator must be odd, hence the final bit.
    rngInc_ = (mix64(seed, 0x5851f42d4c957f2dULL) << 1u) | 1u;
    nextRandom();
    rngState_ += seed;
    nextRandom();
    seeded_ = true;
}

// Derives the seed from the run's seed, frame, object name, position and this component's index,
// so a repeated run repeats its particles while two systems on one object differ. A seed set
// earlier through setRandomSeed stays.
void ParticleSystem::seedIfNeeded() {
    if (seeded_) return;
    uint64_t h = mix64(Random::currentSeed(), uint64_t(Time::frameCount()));
    for (char c : gameObject().name())
        h = mix64(h, uint8_t(c));
    Vec3 p = transform().position();
    h = mix64(h, floatBits(p.x));
    h = mix64(h, floatBits(p.y));
    uint64_t place = 0;
    for (auto& c : gameObject().components()) {
        if (c.get() == this) break;
        ++place;
    }
    setRandomSeed(mix64(h, place));
}

uint32_t ParticleSystem::nextRandom() {
    // PCG32, like the game's random source but private to this system.
    uint64_t old = rngState_;
    rngState_ = old * 6364136223846793005ULL + rngInc_;
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    // The mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

float ParticleSystem::random01() {
    // Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return float(nextRandom() >> 8) / float(0xFFFFFF);
}

float ParticleSystem::randomIn(ValueRange r) {
    // Draws a number even when min equals max, so fixing one range leaves the later random values
    // unchanged.
    return r.min + (r.max - r.min) * random01();
}

Affine ParticleSystem::emitterMatrix() const {
    return transform().worldMatrix();
}

void ParticleSystem::awake() {
    // A play or stop call before awake clears the pending flag, so awake does not override it.
    if (settings_.playOnAwake && autoPlayPending_) play(false);
    autoPlayPending_ = false;
}

void ParticleSystem::onActiveChanged(bool active) {
    // Activation before awake is ignored because awake does the first automatic start itself.
    if (!hasAwoken()) return;
    if (!active) {
        particles_.clear();
        playing_ = emitting_ = false;
        return;
    }
    if (settings_.playOnAwake) play(false);
}

void ParticleSystem::animationUpdate() {
    float dt = Time::deltaTime();
    if (dt > 0) step(dt);
}

// 0.05 s runs as one step of 1/30 and one of 1/60. This does not start emission; without a prior
// play only existing particles advance.
void ParticleSystem::simulate(float seconds) {
    seedIfNeeded();
    while (seconds > 0) {
        float dt = std::min(seconds, kMaxStep);
        step(dt);
        seconds -= dt;
    }
}

// Works whether or not the system is playing, and leaves the playing and emitting flags as they
// are.
void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    seedIfNeeded();
    Vec3 p = transform().position();
    spawn(count, 0, p.xy());
}

// Existing particles move before new ones are spawned, since spawn already ages its particles to
// the end of the step; the other order would move them twice.
void ParticleSystem::step(float dt) {
    Affine world = emitterMatrix();
    // Local particles live in the emitter's space, so world gravity is turned into that space to
    // keep pulling the same way when the emitter rotates.
    Vec2 gravity = settings_.gravity;
    if (settings_.space == SimulationSpace::Local && (gravity.x != 0 || gravity.y != 0))
        gravity = world.inverse().applyVector(gravity);
    for (Particle& p : particles_)
        integrate(p, dt, gravity, settings_.drag);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    Vec2 here{world.tx, world.ty};
    // New particles are placed between the last and the current position, so a fast emitter leaves
    // a trail rather than clumps. The first step has no last position and uses the current one.
    Vec2 from = haveLastPos_ ? lastEmitterPos_ : here;
    if (emitting_) {
        // The lower bound keeps the cycle divisions below away from zero.
        const float d = std::max(settings_.duration, 1e-3f);
        float t0 = playTime_ - settings_.startDelay; // emission time at the start of the step
        float t1 = t0 + dt;
        playTime_ += dt;
        if (t1 > 0) {
            float a = std::max(t0, 0.0f);
            float b = settings_.looping ? t1 : std::min(t1, d);
            // Over time: spread evenly through the step, each aged by the rest of the step.
            if (settings_.rateOverTime > 0 && b > a) {
                // The fraction carries over: at rate 10 and steps of 1/60 s each step adds about
                // 0.17, so one particle appears roughly every sixth step.
                emitCarry_ += settings_.rateOverTime * (b - a);
                int n = int(emitCarry_);
                emitCarry_ -= float(n);
                for (int k = 0; k < n; ++k) {
                    // For a = 0, b = 0.1 and n = 2 the births fall at 0.05 and 0.1; with t1 = 0.1
                    // their ages are 0.05 and 0.
                    float s = a + (b - a) * float(k + 1) / float(n);
                    spawn(1, t1 - s, from + (here - from) * ((s - t0) / dt));
                }
            }
            // Bursts: at their time in every cycle the step touches; the step covers
            // [lo, t1), so a burst at 0 fires in the very first step.
            float lo = std::max(t0, 0.0f);
            // With d = 1, a step from 0.95 to 1.05 touches cycles 0 and 1, so a burst at time 0
            // fires again at 1.0.
            int firstCycle = settings_.looping ? int(std::floor(lo / d)) : 0;
            int lastCycle = settings_.looping ? int(std::floor(t1 / d)) : 0;
            for (const ParticleBurst& burst : settings_.bursts)
                for (int cyc = firstCycle; cyc <= lastCycle; ++cyc)
                    for (int r = 0; r < std::max(1, burst.cycles); ++r) {
                        float bt = burst.time + float(r) * burst.interval;
                        // Repeats that would fall past the duration are dropped, not carried into
                        // the next cycle.
                        if (bt < 0 || bt >= d) continue;
                        float at = float(cyc) * d + bt;
                        if (at < lo || at >= t1) continue;
                        spawn(burst.count, t1 - at, from + (here - from) * ((at - t0) / dt));
                    }
            if (!settings_.looping && t1 >= d) emitting_ = false;
        }
    }
    lastEmitterPos_ = here;
    haveLastPos_ = true;
    // Checked after emission, so a burst in the final step still keeps the system playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Creates particles as if born `age` seconds ago at emitterPos. Only world-space particles use
// that position; local ones are placed relative to the emitter.
void ParticleSystem::spawn(int count, float age, Vec2 emitterPos) {
    const ParticleSettings& s = settings_;
    Affine world = emitterMatrix();
    Vec2 gravity = s.gravity;
    if (s.space == SimulationSpace::Local && (gravity.x != 0 || gravity.y != 0))
        gravity = world.inverse().applyVector(gravity);
    Affine placed = world;
    placed.tx = emitterPos.x;
    placed.ty = emitterPos.y;
    float worldRotation = transform().rotation();
    for (int i = 0; i < count; ++i) {
        // Tested for each particle, so a burst fills the room that is left and the rest is
        // dropped.
        if (int(particles_.size()) >= std::max(0, s.maxParticles)) return;
        Particle p;
        Vec2 local{};
        switch (s.shape) {
        case EmitShape::Point:
            break;
        case EmitShape::Circle: {
            float ang = random01() * 2 * kPi;
            // sqrt keeps the area density even inside the circle
            float r = s.emitFromEdge ? s.radius : s.radius * std::sqrt(random01());
            local = {std::cos(ang) * r, std::sin(ang) * r};
            break;
        }
        case EmitShape::Box:
            local = {(random01() - 0.5f) * s.boxSize.x, (random01() - 0.5f) * s.boxSize.y};
            break;
        case EmitShape::Edge:
            local = {(random01() - 0.5f) * s.boxSize.x, 0};
            break;
        }
        // Spread is the full angle: direction 90 with spread 30 gives 75 to 105 degrees.
        float ang = (s.direction + (random01() - 0.5f) * s.spread) * kDegToRad;
        Vec2 dir{std::cos(ang), std::sin(ang)};
        // A particle at the very centre has no outward direction and keeps the one computed above.
        if (s.radial && local.length() > 1e-6f) {
            Vec2 out = local / local.length();
            float dev = (random01() - 0.5f) * s.spread * kDegToRad;
            dir = {out.x * std::cos(dev) - out.y * std::sin(dev),
                   out.x * std::sin(dev) + out.y * std::cos(dev)};
        }
        float speed = randomIn(s.speed);
        p.size = std::max(0.0f, randomIn(s.size));
        p.rotation = randomIn(s.rotation);
        p.angularVelocity = randomIn(s.angularVelocity);
        p.color = s.startColor.mix(s.startColorAlt, random01());
        // The lower bound keeps draw from dividing by a zero lifetime.
        p.lifetime = std::max(randomIn(s.lifetime), 1e-3f);
        if (s.space == SimulationSpace::Local) {
            p.position = local;
            p.velocity = dir * speed;
        } else {
            p.position = placed.apply(local);
            Vec2 wd = world.applyVector(dir);
            // Dividing by the length lets the emitter's matrix change the direction but not the
            // speed; a matrix that collapses the vector falls back to the untransformed direction.
            float len = wd.length();
            p.velocity = len > 1e-6f ? wd * (speed / len) : dir * speed;
            // Local particles get the emitter's rotation from the base matrix in draw instead.
            p.rotation += worldRotation;
        }
        if (age > 0) integrate(p, age, gravity, s.drag);
        // A particle whose whole life fits inside the rest of the step is never stored.
        if (p.age < p.lifetime) particles_.push_back(p);
    }
}

void ParticleSystem::draw(DrawList& list) {
    if (particles_.empty()) return;
    const VectorMesh& mesh =
        settings_.art && !settings_.art->mesh().empty() ? settings_.art->mesh() : softSpot();
    // Particles off screen cost vertices only; their reach is the mesh's largest extent.
    float reach = std::max({std::fabs(mesh.bounds.min.x), std::fabs(mesh.bounds.min.y),
                            std::fabs(mesh.bounds.max.x), std::fabs(mesh.bounds.max.y)});
    // Local particles move with the object's draw shift, world ones do not (see below).
    const Bounds view =
        settings_.space == SimulationSpace::Local ? list.viewBeforeShift() : list.view();
    Affine base = settings_.space == SimulationSpace::Local ? emitterMatrix() : Affine{};
    // Clearing keeps the capacity, so the buffers are reused between frames.
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        float t = clamp01(p.age / p.lifetime);
        Color c = p.color * settings_.colorOverLifetime.evaluate(t);
        if (p.fadeFrom >= 0) {
            float span = p.lifetime - p.fadeFrom;
            // Multiplies the normal colour fade: with fadeFrom 1, lifetime 1.5 and age 1.25 the
            // alpha is halved.
            c.a *= span > 0 ? clamp01(1.0f - (p.age - p.fadeFrom) / span) : 0.0f;
        }
        float size = p.size * settings_.sizeOverLifetime.evaluate(t);
        if (c.a <= 0 || size <= 0) continue;
        Affine m = base * Affine::trs(p.position, p.rotation, {size, size});
        Vec2 at{m.tx, m.ty};
        // reach is the largest single coordinate, and a corner can lie about 1.41 times as far
        // out; the factor 1.5 covers that. The root of the determinant is the emitter's mean
        // scale.
        float r = reach * size * std::sqrt(std::fabs(base.determinant())) * 1.5f;
        if (at.x + r < view.min.x || at.x - r > view.max.x || at.y + r < view.min.y ||
            at.y - r > view.max.y)
            continue;
        // Mesh indices start at 0 for each particle, so they are offset by the vertices already
        // written.
        auto first = uint32_t(vertices_.size());
        for (size_t k = 0; k < mesh.positions.size(); ++k)
            vertices_.push_back({m.apply(mesh.positions[k]), mesh.colors[k] * c, {}});
        for (uint32_t idx : mesh.indices)
            indices_.push_back(first + idx);
    }
    // Particles already in the world stay where they were emitted, however their emitter is
    // drawn.
    const Vec2 shift = list.shift();
    if (settings_.space == SimulationSpace::World) list.setShift({});
    list.add(sortKey(), vertices_.data(), uint32_t(vertices_.size()), indices_.data(),
             uint32_t(indices_.size()));
    // Restores the shift for whatever is drawn next.
    list.setShift(shift);
}

} // namespace eng
