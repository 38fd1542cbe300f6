#pragma once
// The engine's one random source, seedable so a puzzle can be replayed.
#include <cstdint>

#include "engine/MT19937.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t Seed();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    // The engine under Range and Value: the numbers of std::mt19937 for the same seed.
    static MT19937& Generator();
};

}  // namespace engine
