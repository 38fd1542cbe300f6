#include "engine/Random.h"

namespace engine {
namespace {
uint32_t g_seed = MT19937::kDefaultSeed;
// Made at compile time (the engine's constructor is constexpr): no guard on each draw, and usable from
// any static initialiser.
constinit MT19937 g_generator{MT19937::kDefaultSeed};
}  // namespace

void Random::InitState(uint32_t seed) {
    g_seed = seed;
    g_generator.Seed(seed);
}
uint32_t Random::Seed() {
    return g_seed;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Uniform without the distribution objects, so a seed gives the same numbers on every standard library:
    // a draw r is kept when it lies below the largest multiple of span that fits in 32 bits,
    // limit = 2^32 - (2^32 mod span), and gives a + r mod span.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);  // 1 .. 2^32 - 1
    uint32_t r = g_generator();
    // 2^32 mod span < span, so every r <= 2^32 - span is below the limit: only a draw above it needs the
    // limit (a division) and perhaps another draw. Either way the same draws are kept as by testing
    // every draw against the limit.
    if (r > 0u - span) {
        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        while (r >= limit) r = g_generator();
    }
    // r and span fit in 32 bits, and so does the remainder: a 32-bit division.
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    return a + (b - a) * Value();
}

float Random::Value() {
    return static_cast<float>(g_generator() / 4294967295.0);
}

MT19937& Random::Generator() {
    return g_generator;
}

}  // namespace engine
