// The engine's random source.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Random;

namespace {

// A range with a included and b excluded. The test using it needs a < b, and a width small enough
// for 2000 draws to hit every value.
struct RangeCase {
    int a, b;
};

class RandomRange : public ::testing::TestWithParam<RangeCase> {};

// Every value of [a, b) comes up, and nothing outside it.
TEST_P(RandomRange, CoversTheRangeWithTheUpperBoundExcluded) {
    const auto tc = GetParam();
    // The fixed seed makes each run draw the same numbers, so the test can't fail by chance now
    // and then.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(tc.a, tc.b);
        ASSERT_GE(v, tc.a);
        ASSERT_LT(v, tc.b);
        seen.insert(v);
    }
    // With both bounds asserted above, the count of distinct values proves full coverage: {3, 12}
    // must give 9.
    EXPECT_EQ(static_cast<int>(seen.size()), tc.b - tc.a);
}

// The last two cases sit at the ends of int, where arithmetic that steps past a bound would
// overflow.
INSTANTIATE_TEST_SUITE_P(Cases, RandomRange,
                         ::testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{0, 10},
                                           RangeCase{-5, 5}, RangeCase{3, 12},
                                           RangeCase{INT_MAX - 3, INT_MAX}, RangeCase{INT_MIN, INT_MIN + 4}));

TEST(Random, EmptyOrReversedRangeGivesItsLowerEnd) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(9, 2), 9);
    // The f suffixes pick the float version of Range.
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, WholeIntRangeStaysInRange) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        // The width, 4294967295, doesn't fit in an int. Only the upper bound is checked, as no int
        // is below INT_MIN.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, SameSeedGivesTheSameSequence) {
    // Reseeds on every call, so each sequence starts afresh. Doubles hold both the ints and the
    // floats exactly, which lets one vector compare them all.
    auto draw = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) out.push_back(Random::Range(0, 1000));
        for (int i = 0; i < 50; ++i) out.push_back(Random::Range(-1.f, 1.f));
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    Random::InitState(42);
    EXPECT_EQ(Random::Seed(), 42u);
}

TEST(Random, FloatRangeIsInclusive) {
    Random::InitState(5);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(-2.f, 3.f);
        ASSERT_GE(v, -2.f);
        // Unlike the int version, the upper end is allowed here, though the test doesn't require
        // it to come up.
        ASSERT_LE(v, 3.f);
        float u = Random::Value();
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
}

}  // namespace
