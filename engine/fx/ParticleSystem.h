// Particle effects: an emitter that spawns short-lived shapes (soft circles or small vector
// pictures) at a rate and in bursts, moves them under speed, gravity and drag, and colours and
// sizes them over their life. Simulated in the animation phase with game time (a paused game
// freezes them), drawn as one world batch.
//
// Space. Local: particles live in the emitter's space and move with it (a flame on a sword).
// World: they stay where they were born while the emitter moves on (a trail, dust).
// Drawn in the renderer's sorting layer and order.
//
// Play and stop. play() starts emitting (after startDelay); a non-looping system emits for one
// duration and finishes once its last particle died. stop() only stops emitting: live particles
// live on and fade out over their remaining life (or within stopFadeTime when set). Both act on
// the particle systems of child objects too unless told otherwise.
//
// Randomness. Each system draws from its own generator, never from eng::Random, so effects can
// change without shifting a single gameplay draw. It is seeded at the first play from the game
// seed, the frame number, the object's name and position and the component's place on it: the
// same run looks the same every time. setRandomSeed pins it explicitly.
#pragma once

#include "engine/fx/ParticleCurves.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

/// A value drawn uniformly from [min, max], both included.
struct ValueRange {
    float min = 0, max = 0;
    constexpr ValueRange() = default;
    constexpr ValueRange(float v) : min(v), max(v) {}
    constexpr ValueRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };
enum class EmitShape {
    Point,
    Circle, // inside a circle of `radius` (or on its rim with emitFromEdge)
    Box,    // inside a box of `boxSize`
    Edge,   // along a line of length boxSize.x on the emitter's x axis
};

/// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
    float time = 0;
    int count = 1;
    int cycles = 1;
    float interval = 0.1f;
};

struct ParticleSettings {
    // Playback
    float duration = 1; // seconds of one emission cycle
    bool looping = true;
    float startDelay = 0;
    bool playOnAwake = true; // also on every activation of the object
    int maxParticles = 100;
    SimulationSpace space = SimulationSpace::Local;
    // Emission
    float rateOverTime = 10; // particles per second
    std::vector<ParticleBurst> bursts{};
    // Shape, in the emitter's space
    EmitShape shape = EmitShape::Point;
    float radius = 0.5f;
    Vec2 boxSize{1, 1};
    bool emitFromEdge = false;
    // Start values
    ValueRange lifetime{1};
    ValueRange speed{2};
    float direction = 90; // degrees in the emitter's space; 0 = +x, 90 = up
    float spread = 0;     // full cone angle around `direction`, degrees
    bool radial = false;  // move away from the shape's centre instead of along `direction`
    ValueRange size{0.5f};
    ValueRange rotation{0};
    ValueRange angularVelocity{0}; // degrees per second
    Color startColor{1, 1, 1, 1};
    Color startColorAlt{1, 1, 1, 1}; // each particle takes a random blend of the two
    // Over the particle's life
    Vec2 gravity{0, 0}; // world units per second squared, in world space
    float drag = 0;     // share of the velocity lost per second
    ColorGradient colorOverLifetime = ColorGradient::between({1, 1, 1, 1}, {1, 1, 1, 0});
    ValueCurve sizeOverLifetime{};
    /// > 0: after stop(), live particles fade out within this many seconds.
    float stopFadeTime = 0;
    // Look
    /// The particle's picture, scaled by its size (design it about one unit across around its
    /// origin); none: a soft round spot one unit across.
    SpriteRef art{};
};

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec2 position; // in the emitter's space (Local) or the world (World)
        Vec2 velocity;
        float rotation = 0;
        float angularVelocity = 0;
        float size = 1;
        Color color;
        float age = 0;
        float lifetime = 1;
        float fadeFrom = -1; // age at which a stop fade began, -1 for none
    };

    explicit ParticleSystem(ParticleSettings settings = {});
    const char* typeName() const override { return "ParticleSystem"; }

    /// The settings; changes apply from the next frame (shapes and start values to new
    /// particles only).
    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    /// Starts emitting from the beginning of a cycle. Already playing: nothing changes.
    void play(bool withChildren = true);
    /// Stops emitting; live particles finish their life (see stopFadeTime).
    void stop(bool withChildren = true);
    /// Removes every live particle at once.
    void clear(bool withChildren = true);
    /// Spawns `count` particles now, playing or not.
    void emit(int count);
    /// Simulates `seconds` ahead in small steps (warming up a looping effect).
    void simulate(float seconds);

    /// Played and neither stopped nor finished.
    bool isPlaying() const { return playing_; }
    /// Emitting now or about to: playing and within the duration (start delay included).
    bool isEmitting() const { return emitting_; }
    /// Playing or still showing particles: false once a stopped or finished effect is empty.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void setRandomSeed(uint64_t seed);

    /// Starts playing when playOnAwake is set and nothing asked otherwise before.
    void awake() override;
    void animationUpdate() override;
    /// Deactivation clears the particles; activation replays with playOnAwake.
    void onActiveChanged(bool active) override;
    void draw(DrawList& list) override;

private:
    void step(float dt);
    /// Spawns `count` particles born `age` seconds before the end of the step, the emitter at
    /// world position `emitterPos` (between where it was and where it is).
    void spawn(int count, float age, Vec2 emitterPos);
    void seedIfNeeded();
    uint32_t nextRandom();
    float random01();
    float randomIn(ValueRange r);
    template <class Fn> void forEachInHierarchy(bool withChildren, Fn&& fn);
    Affine emitterMatrix() const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = true;
    float playTime_ = 0;    // seconds since play(), start delay included
    float emitCarry_ = 0;   // fractional particles owed by the rate
    Vec2 lastEmitterPos_{}; // world position at the end of the previous step
    bool haveLastPos_ = false;
    uint64_t rngState_ = 0, rngInc_ = 0;
    bool seeded_ = false;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace eng
