// The engine's Mersenne Twister gives exactly the numbers of std::mt19937, and the engine's Range the
// numbers it has always given: seeded runs replay the puzzles recorded with the standard engine.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/MT19937.h"
#include "engine/Random.h"

namespace {

using engine::MT19937;

// Seeds from the edges and a spread in between; draws over several blocks of 624.
std::vector<uint32_t> Seeds() {
    std::vector<uint32_t> seeds = {0u,          1u,          2u,          5489u,      12345u,
                                   0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
    for (uint32_t s = 3; s < 2000; s += 37) seeds.push_back(s * 2654435761u);
    return seeds;
}

TEST(MT19937, GivesTheNumbersOfTheStandardEngineForEverySeed) {
    constexpr int kDraws = 3 * 624 + 5;
    for (uint32_t seed : Seeds()) {
        std::mt19937 expected(seed);
        MT19937 actual(seed);
        for (int i = 0; i < kDraws; ++i) ASSERT_EQ(actual(), expected()) << "seed " << seed << ", draw " << i;
    }
    // The default seed, as the standard engine's.
    std::mt19937 expected;
    MT19937 actual;
    for (int i = 0; i < 700; ++i) ASSERT_EQ(actual(), expected()) << "draw " << i;
}

TEST(MT19937, SeedingAgainMidBlockStartsTheSequenceOver) {
    std::mt19937 expected(7);
    MT19937 actual(7);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(actual(), expected());
    expected.seed(99);
    actual.Seed(99);
    for (int i = 0; i < 1300; ++i) ASSERT_EQ(actual(), expected()) << "draw " << i;
}

TEST(MT19937, WorksWithTheStandardDistributions) {
    std::mt19937 expected(2024);
    MT19937 actual(2024);
    for (int i = 0; i < 2000; ++i) {
        const int b = 1 + i % 150;
        ASSERT_EQ(std::uniform_int_distribution<int>(0, b - 1)(actual),
                  std::uniform_int_distribution<int>(0, b - 1)(expected));
    }
}

// Range as it was first written, on the standard engine: every draw tested against the limit, and the
// remainder taken in 64 bits.
int ReferenceRange(std::mt19937& gen, int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = gen();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

// Small spans, powers of two, the spans the puzzles draw from, and spans near 2^32 where most draws fall
// in the rejected tail.
TEST(RandomRangeDraws, GivesTheNumbersItAlwaysHas) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 1},
                          {0, 2},
                          {0, 3},
                          {1, 3},
                          {0, 26},
                          {0, 308915776},
                          {-5, 5},
                          {0, 1 << 30},
                          {0, INT_MAX},
                          {-1, INT_MAX},
                          {INT_MIN, 0},
                          {INT_MIN, 1},
                          {INT_MIN, INT_MAX},
                          {INT_MIN + 1, INT_MAX},
                          {7, 7},
                          {9, 2}};
    for (uint32_t seed : {1u, 42u, 5489u, 0xdeadbeefu}) {
        for (const Case& c : cases) {
            engine::Random::InitState(seed);
            std::mt19937 reference(seed);
            for (int i = 0; i < 1500; ++i)
                ASSERT_EQ(engine::Random::Range(c.a, c.b), ReferenceRange(reference, c.a, c.b))
                    << "seed " << seed << ", [" << c.a << ", " << c.b << "), draw " << i;
        }
        // Spans mixed draw by draw, as a puzzle draws them.
        engine::Random::InitState(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 3000; ++i) {
            const Case& c = cases[static_cast<size_t>(i) % std::size(cases)];
            ASSERT_EQ(engine::Random::Range(c.a, c.b), ReferenceRange(reference, c.a, c.b)) << "draw " << i;
        }
    }
}

}  // namespace
