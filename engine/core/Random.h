// The game's one random source. Deterministic for a seed on every platform (our own generator
// and our own draws, not the standard library's distributions).
//
// Draw rules:
//  - range(int lo, int hi): lo is included, hi excluded, also when hi < lo (range(-5, -10) gives
//    -5 ... -9); an empty range (lo == hi) gives lo.
//  - range(float lo, float hi): both ends included.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();

    static int range(int lo, int hi);
    static float range(float lo, float hi);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Raw 32 random bits.
    static uint32_t next();
};

} // namespace eng
