#include "engine/fx/CameraImpulse.h"

#include "engine/core/Time.h"

#include <cstring>
#include <vector>

namespace eng {
namespace {

struct LiveImpulse {
    ImpulseShape shape;
    Vec2 position;
    Vec2 direction; // unit
    float strength;
    double start;
    float phaseMain, phaseSide;
};

// A burst of knock-outs (a magical finish) emits dozens at once; past this many the oldest
// give way, and the summed shake is clamped by the listener anyway.
constexpr size_t kMaxImpulses = 64;

std::vector<LiveImpulse>& impulses() {
    static std::vector<LiveImpulse> list;
    return list;
}

float phaseFrom(float a, float b, uint32_t salt) {
    uint32_t ua, ub;
    std::memcpy(&ua, &a, 4);
    std::memcpy(&ub, &b, 4);
    uint32_t h = ua * 0x9E3779B1u ^ (ub + salt) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFF) / 65535.0f * 2 * kPi;
}

/// 0..1 over the impulse's life: a quick rise, then a smooth fall to exactly 0 at the end.
float envelope(const ImpulseShape& s, float t) {
    if (t < 0 || t >= s.duration) return 0;
    if (s.attack > 0 && t < s.attack) return t / s.attack;
    float decay = s.duration - s.attack;
    if (decay <= 0) return 0;
    float u = 1 - (t - s.attack) / decay;
    return u * u;
}

float distanceGain(const ImpulseShape& s, float d) {
    if (d <= s.impactRadius) return 1;
    if (s.dissipationDistance <= 0) return 0;
    float u = 1 - (d - s.impactRadius) / s.dissipationDistance;
    return u <= 0 ? 0 : u * u * (3 - 2 * u);
}

void dropExpired() {
    double now = Time::time();
    std::erase_if(impulses(), [now](const LiveImpulse& i) {
        // Time running backwards means the clock was reset (a new run in tests): stale.
        return now < i.start || now - i.start >= double(i.shape.duration);
    });
}

} // namespace

void CameraImpulse::generate(const ImpulseShape& shape, Vec3 position, Vec3 velocity) {
    Vec2 v = velocity.xy();
    float strength = v.length();
    if (strength <= 0 || shape.duration <= 0 || shape.amplitude == 0) return;
    dropExpired();
    auto& list = impulses();
    if (list.size() >= kMaxImpulses) list.erase(list.begin());
    LiveImpulse li;
    li.shape = shape;
    li.position = position.xy();
    li.direction = v / strength;
    li.strength = strength;
    li.start = Time::time();
    // Phases from the place of the hit: two knock-outs side by side do not add up in lockstep.
    li.phaseMain = phaseFrom(position.x, position.y, 1);
    li.phaseSide = phaseFrom(position.y, position.x, 2);
    list.push_back(li);
}

Vec2 CameraImpulse::displacementAt(Vec3 listener) {
    dropExpired();
    double now = Time::time();
    Vec2 sum{};
    for (const LiveImpulse& i : impulses()) {
        float t = float(now - i.start);
        float env = envelope(i.shape, t);
        if (env <= 0) continue;
        float gain = distanceGain(i.shape, (listener.xy() - i.position).length());
        if (gain <= 0) continue;
        float w = 2 * kPi * i.shape.frequency * t;
        float along = std::sin(w + i.phaseMain);
        float side = 0.35f * std::sin(w * 1.37f + i.phaseSide);
        Vec2 perp{-i.direction.y, i.direction.x};
        float scale = i.shape.amplitude * i.strength * env * gain;
        sum += (i.direction * along + perp * side) * scale;
    }
    return sum;
}

size_t CameraImpulse::activeCount() {
    dropExpired();
    return impulses().size();
}

void CameraImpulse::clear() {
    impulses().clear();
}

} // namespace eng
