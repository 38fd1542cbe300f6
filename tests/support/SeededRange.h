#pragma once
// Random ranges with the engine's contract (Range(a, b): a whole number in [a, b), a when the range is
// empty) on a standard engine, for the layout tests and benchmarks that must replay a puzzle.
#include <functional>
#include <memory>
#include <random>

namespace testsupport {

// On an engine the caller keeps (std::mt19937, or the engine's own generator of the same numbers).
template <class Engine>
std::function<int(int, int)> RangeOf(Engine& engine) {
    return
        [&engine](int a, int b) { return b <= a ? a : std::uniform_int_distribution<int>(a, b - 1)(engine); };
}

// On an engine of its own, seeded.
inline std::function<int(int, int)> SeededRange(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return
        [engine](int a, int b) { return b <= a ? a : std::uniform_int_distribution<int>(a, b - 1)(*engine); };
}

}  // namespace testsupport
