#pragma once
// Shared by the fuzz targets: a check that stops the run with a message (a broken promise is a
// finding like a crash), and a random source for the grid cores drawn from the fuzzer's bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, message)                                                    \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "fuzz check failed: %s\n  %s\n  at %s:%d\n", #condition, \
                         std::string(message).c_str(), __FILE__, __LINE__);               \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace fuzzsupport {

// The settings' trim, stated here to check the parser against: blanks and tabs at the front, blanks,
// tabs and a carriage return at the end.
inline std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Uniform-ish integers in [a, b) (a when b <= a) from the fuzzer's bytes; once they run out, from a
// small generator seeded by them, so that a build never waits on a source that only says "a".
class Draws {
public:
    explicit Draws(FuzzedDataProvider& data) : data_(data) {}
    int operator()(int a, int b) {
        if (b <= a + 1) return a;
        if (data_.remaining_bytes() > 0) return data_.ConsumeIntegralInRange<int>(a, b - 1);
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return a + static_cast<int>(state_ % static_cast<uint64_t>(b - a));
    }

private:
    FuzzedDataProvider& data_;
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace fuzzsupport
