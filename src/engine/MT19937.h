#pragma once
// The 32-bit Mersenne Twister (MT19937): for a seed, exactly the numbers std::mt19937 gives, so a seeded
// run replays the same puzzles, but made in blocks. The standard engine keeps its state in 64-bit words
// (its word type is uint_fast32_t) and tempers each number as it is drawn; this one twists and tempers
// all 624 numbers of a block at once in 32-bit words, in loops the compiler turns into vector code, and
// a draw is one load. A uniform random bit generator: it works with the standard distributions.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class MT19937 {
public:
    using result_type = uint32_t;
    static constexpr uint32_t kDefaultSeed = 5489u;

    constexpr MT19937() : MT19937(kDefaultSeed) {}
    constexpr explicit MT19937(uint32_t seed) { Seed(seed); }

    // Starts the sequence of seed again (as std::mt19937::seed).
    constexpr void Seed(uint32_t seed) {
        state_[0] = seed;
        for (size_t i = 1; i < kN; ++i)
            state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
        next_ = kN;  // the first draw makes the first block
    }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }
    result_type operator()() {
        if (next_ == kN) Refill();
        return block_[next_++];
    }

private:
    static constexpr size_t kN = 624, kM = 397;
    // Twists the state to its next generation and writes its tempered numbers to block_.
    void Refill();

    std::array<uint32_t, kN> state_{};
    std::array<uint32_t, kN> block_{};  // the numbers of the current generation, drawn from next_ on
    size_t next_ = kN;
};

}  // namespace engine
