#include "engine/MT19937.h"

namespace engine {
namespace {

// The twist of one word: its top bit, the low 31 bits of the next word, and the word kM places on.
inline uint32_t Twisted(uint32_t word, uint32_t next, uint32_t far) {
    const uint32_t y = (word & 0x80000000u) | (next & 0x7fffffffu);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
}

inline uint32_t Tempered(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
}

}  // namespace

void MT19937::Refill() {
    uint32_t* const x = state_.data();
    // In three stretches so that no index wraps: words 0 .. kN - kM - 1 take the far word from the old
    // generation, the rest from the new one (kM - kN places back), and the last word's next is word 0.
    // Each stretch reads only words at least one place ahead of what it writes, or long written, so the
    // loops vectorise; the first is split at a multiple of four (227 = 224 + 3) since at -O2 the compiler
    // vectorises only loops without a remainder.
    constexpr size_t kFirst = kN - kM, kFirstEven = kFirst / 4 * 4;
    for (size_t i = 0; i < kFirstEven; ++i) x[i] = Twisted(x[i], x[i + 1], x[i + kM]);
    for (size_t i = kFirstEven; i < kFirst; ++i) x[i] = Twisted(x[i], x[i + 1], x[i + kM]);
    for (size_t i = kFirst; i < kN - 1; ++i) x[i] = Twisted(x[i], x[i + 1], x[i - kFirst]);
    x[kN - 1] = Twisted(x[kN - 1], x[0], x[kM - 1]);
    for (size_t i = 0; i < kN; ++i) block_[i] = Tempered(x[i]);
    next_ = 0;
}

}  // namespace engine
