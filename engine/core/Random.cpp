#include "engine/core/Random.h"

namespace eng {
namespace {

// PCG32 (O'Neill): small state, good statistics, identical output everywhere.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint64_t seedValue = 1;

    void seed(uint64_t s) {
        seedValue = s;
        state = 0;
        inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
        next();
        state += s;
        next();
    }
    uint32_t next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        auto rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    // Unbiased integer in [0, n) by rejection (Lemire's bounded method without the multiply).
    uint32_t below(uint32_t n) {
        uint32_t threshold = (0u - n) % n;
        for (;;) {
            uint32_t r = next();
            if (r >= threshold) return r % n;
        }
    }
};

Pcg32& gen() {
    static Pcg32 g = [] {
        Pcg32 p;
        p.seed(1);
        return p;
    }();
    return g;
}

} // namespace

void Random::seed(uint64_t s) {
    gen().seed(s);
}
uint64_t Random::currentSeed() {
    return gen().seedValue;
}
uint32_t Random::next() {
    return gen().next();
}

int Random::range(int lo, int hi) {
    if (lo == hi) return lo;
    int64_t span = hi > lo ? int64_t(hi) - lo : int64_t(lo) - hi;
    auto k = int64_t(gen().below(uint32_t(span)));
    return int(hi > lo ? lo + k : lo - k);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps so that both 0 and 1 can come up.
    return float(gen().next() >> 8) / float(0xFFFFFF);
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

} // namespace eng
