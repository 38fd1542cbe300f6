#include "engine/Random.h"

namespace engine {
namespace {
uint32_t g_seed = 5489u;
std::mt19937& gen() {
    static std::mt19937 g(g_seed);
    return g;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    g_seed = seed;
    gen().seed(seed);
}
uint32_t Random::Seed() { return g_seed; }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Uniform without the distribution objects, so a seed gives the same numbers on every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = gen()();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    return a + (b - a) * Value();
}

float Random::Value() { return static_cast<float>(gen()() / 4294967295.0); }

std::mt19937& Random::Generator() { return gen(); }

}  // namespace engine
