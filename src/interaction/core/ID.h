#pragma once
// Kinds of entity, one bit each. An entity's id is a set of these bits; filters (IFilter) match on them.
#include <cstdint>

class ID {
public:
    static constexpr int64_t CHARACTER = 1;
    static constexpr int64_t CHARACTER_HAND = 2;
    static constexpr int64_t GROUND = 4;
    static constexpr int64_t FRUIT = 8;
    static constexpr int64_t WALL = 16;
    static constexpr int64_t PALETTE = 32;
    static constexpr int64_t GROUNDSURFACE = 64;
};
