/*
 * Checks the shared random generator by what it draws: each test sets the seed first, so its draws
 * repeat from run to run, and then compares the values with the rules for integer ranges, real
 * ranges and seeds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct IntRangeCase {
    int lo, hi;
    std::set<int> expected;
};

TEST(Random, IntegerDrawsFollowTheRangeRules) {
    const IntRangeCase cases[] = {
        {0, 3, {0, 1, 2}},               // upper bound excluded
        {-5, -10, {-5, -6, -7, -8, -9}}, // upper bound smaller: still excluded
        {25, 35, {25, 26, 27, 28, 29, 30, 31, 32, 33, 34}},
        {-60, -120, {}}, // filled below: 60 values from -60 down to -119
        {7, 7, {7}},     // empty range gives the lower bound
        {0, 1, {0}},
    };
    eng::Random::seed(42);
    for (const auto& c : cases) {
        std::set<int> seen;
        // With 5000 draws, missing one of at most 60 values is practically impossible, so the
        // whole set can be compared, not just its bounds.
        for (int i = 0; i < 5000; ++i)
            seen.insert(eng::Random::range(c.lo, c.hi));
        std::set<int> want = c.expected;
        if (want.empty())
            for (int v = c.lo; v > c.hi; --v)
                want.insert(v);
        EXPECT_EQ(seen, want) << "range(" << c.lo << ", " << c.hi << ")";
    }
}

TEST(Random, RealDrawsStayInsideBothEnds) {
    eng::Random::seed(3);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = eng::Random::range(7.0f, 13.0f);
        ASSERT_GE(v, 7.0f);
        ASSERT_LE(v, 13.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Spread evenly over a width of 6, about 33 of the 20000 draws land within 0.01 of each end.
    EXPECT_LT(lo, 7.01f);
    EXPECT_GT(hi, 12.99f);
    EXPECT_EQ(eng::Random::range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedGivesTheSameSequence) {
    auto draw = [](uint64_t seed) {
        eng::Random::seed(seed);
        std::vector<int> v;
        for (int i = 0; i < 64; ++i)
            v.push_back(eng::Random::range(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(9), draw(9));
    EXPECT_NE(draw(9), draw(10));
}

} // namespace
