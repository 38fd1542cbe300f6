// Building one word-search puzzle in the pure layout core: a 12 x 12 grid with 9 words in all
// eight directions (the largest board of the game), with a seeded uniform random source.
#include <benchmark/benchmark.h>

#include <random>

#include "puzzle/WordSearchLayout.h"

namespace {

const LevelEntry kLargestLevel{"ELEPHANT,GIRAFFE,PENGUIN,OCTOPUS,CHICKEN,TURTLE,MONKEY,RABBIT,TIGER", 12, 9};

WordSearchLayout::RandomRange rangeOf(std::mt19937& engine) {
    return [&engine](int a, int b) { return b <= a ? a : std::uniform_int_distribution<int>(a, b - 1)(engine); };
}

// A fresh core per puzzle, as each game-play screen makes its own generator.
void BM_WordSearchLayout_Build12x12With9Words(benchmark::State& state) {
    std::mt19937 engine(12345);
    for (auto _ : state) {
        WordSearchLayout layout(rangeOf(engine));
        layout.IsKidsScene = false;
        const std::string error = layout.GenerateGrid(kLargestLevel);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(layout.letters.data());
        if (layout.questionArray.size() != 9) state.SkipWithError("not every word was placed");
    }
}
BENCHMARK(BM_WordSearchLayout_Build12x12With9Words);

// The same core reused, so its buffers are already allocated.
void BM_WordSearchLayout_Rebuild12x12With9Words(benchmark::State& state) {
    std::mt19937 engine(12345);
    WordSearchLayout layout(rangeOf(engine));
    for (auto _ : state) {
        const std::string error = layout.GenerateGrid(kLargestLevel);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(layout.letters.data());
    }
}
BENCHMARK(BM_WordSearchLayout_Rebuild12x12With9Words);

}  // namespace
