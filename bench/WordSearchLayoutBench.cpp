// Building one word-search puzzle in the pure layout core: a 12 x 12 grid with 9 words in all
// eight directions (the largest board of the game), with a seeded uniform random source: the engine's
// generator (the numbers of std::mt19937) under the standard uniform distribution.
//   Build12x12With9Words:          from a level's own pool of 9 words, a fresh core per puzzle
//                                  (target: a median of at most 1.5 us).
//   Rebuild12x12With9Words:        the same with one core reused.
//   Build12x12With9WordsFromPool:  9 words drawn from a pool of the first N words of
//                                  content/words.tsv (target for 106 words: at most 3 us); the same
//                                  pool text puzzle after puzzle, as a level is played again.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/MT19937.h"
#include "puzzle/WordSearchLayout.h"
#include "support/SeededRange.h"

namespace {

const LevelEntry kLargestLevel{"ELEPHANT,GIRAFFE,PENGUIN,OCTOPUS,CHICKEN,TURTLE,MONKEY,RABBIT,TIGER", 12, 9};

using testsupport::RangeOf;

// The first `count` words of the word list (its first column after the header), joined by commas;
// empty when the list cannot be read or is shorter.
std::string poolOfWordList(int count) {
    std::ifstream file(std::string(LEXMORA_CONTENT_DIR) + "/words.tsv");
    std::string line, pool;
    int taken = 0;
    std::getline(file, line);  // the header
    while (taken < count && std::getline(file, line)) {
        const std::string word = line.substr(0, line.find('\t'));
        if (word.empty()) continue;
        if (taken++) pool += ',';
        pool += word;
    }
    return taken == count ? pool : std::string();
}

// A fresh core per puzzle, as each game-play screen makes its own generator.
void BM_WordSearchLayout_Build12x12With9Words(benchmark::State& state) {
    engine::MT19937 engine(12345);
    for (auto _ : state) {
        WordSearchLayout layout(RangeOf(engine));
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
    engine::MT19937 engine(12345);
    WordSearchLayout layout(RangeOf(engine));
    for (auto _ : state) {
        const std::string error = layout.GenerateGrid(kLargestLevel);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(layout.letters.data());
    }
}
BENCHMARK(BM_WordSearchLayout_Rebuild12x12With9Words);

// 9 words of a large pool, a fresh core per puzzle.
void BM_WordSearchLayout_Build12x12With9WordsFromPool(benchmark::State& state) {
    const LevelEntry level{poolOfWordList(static_cast<int>(state.range(0))), 12, 9};
    if (level.questring.empty()) {
        state.SkipWithError("the word list is missing or too short");
        return;
    }
    engine::MT19937 engine(12345);
    for (auto _ : state) {
        WordSearchLayout layout(RangeOf(engine));
        const std::string error = layout.GenerateGrid(level);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(layout.letters.data());
        if (layout.questionArray.size() != 9) state.SkipWithError("not every word was placed");
    }
}
BENCHMARK(BM_WordSearchLayout_Build12x12With9WordsFromPool)->Arg(106)->Arg(127);

}  // namespace
