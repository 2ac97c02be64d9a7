// The engine's small numeric helpers where they stand in for the standard library.
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Same bits (both not-a-number counts as the same).
void expectSameAsFmod(float a, float b) {
    const float want = std::fmod(a, b), got = eng::remainderOf(a, b);
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << a << " mod " << b;
        return;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
        << std::hexfloat << a << " mod " << b << ": " << got << " instead of " << want;
}

TEST(Math, RemainderIsFmodBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[][2] = {
        {5.5f, 2},
        {-5.5f, 2},
        {6, 2},
        {-6, 2},
        {0.0f, 3},
        {-0.0f, 3},
        {1, -3},
        {-1, -3},
        {0.1f, 0.1f},
        {-0.1f, 0.1f},
        {1e-30f, 7},
        {3e8f, 1e-3f},
        {1e38f, 1e-38f},
        {2, 0},
        {inf, 2},
        {2, inf},
        {nan, 2},
        {2, nan},
        {std::nextafter(0.3f, 1.0f), 0.1f},
        {std::nextafter(0.3f, 0.0f), 0.1f},
        {-std::nextafter(0.3f, 1.0f), 0.1f},
        {std::numeric_limits<float>::denorm_min(), 1},
        {1, std::numeric_limits<float>::denorm_min()},
    };
    for (auto& c : cases)
        expectSameAsFmod(c[0], c[1]);

    // Quotients landing on a whole number or just beside it (where a rounded division errs),
    // places along a course, and arbitrary bit patterns.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> period(1e-3f, 100), place(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
        const float b = period(rng), multiple = b * float(rng() % 100000);
        expectSameAsFmod(multiple, b);
        expectSameAsFmod(std::nextafter(multiple, inf), b);
        expectSameAsFmod(std::nextafter(multiple, -inf), b);
        expectSameAsFmod(-multiple, b);
        expectSameAsFmod(place(rng), b);
        expectSameAsFmod(std::bit_cast<float>(uint32_t(rng())),
                         std::bit_cast<float>(uint32_t(rng())));
    }
}

} // namespace
