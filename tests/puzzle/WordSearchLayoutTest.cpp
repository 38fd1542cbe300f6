#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/PuzzleTestSupport.h"
#include "puzzle/WordSearchLayout.h"

using puzzle_test::readAlong;
using puzzle_test::SeededRange;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

namespace {

const LevelEntry kBigLevel{"CAT,DOG,FISH,BIRD,FROG,DUCK,LION,TIGER,HORSE,ZEBRA,MOUSE,SHEEP", 12, 9};

// Checks everything a finished puzzle promises the board and the selection.
void expectSoundPuzzle(const WordSearchLayout& layout) {
    const int g = layout.gridX;
    ASSERT_EQ(layout.column, g);
    ASSERT_EQ(layout.letters.size(), static_cast<size_t>(g * g));
    for (char ch : layout.letters) ASSERT_TRUE(ch >= 'A' && ch <= 'Z') << "cell letter " << int(ch);

    ASSERT_EQ(layout.placedWords.size(), layout.questionArray.size());
    std::set<int> starts;
    std::set<std::string> listed;
    for (size_t k = 0; k < layout.placedWords.size(); ++k) {
        const auto& placed = layout.placedWords[k];
        EXPECT_EQ(placed.word, layout.questionArray[k]);
        EXPECT_EQ(readAlong(layout, placed), placed.word)
            << "word " << placed.word << " dimen " << placed.dimen;
        int dr, dc;
        puzzle_test::rowColumnStep(placed.dimen, placed.forward, dr, dc);
        EXPECT_EQ(placed.step, dr * g + dc) << placed.word;
        EXPECT_EQ(placed.cell(0), placed.startCell);
        EXPECT_TRUE(starts.insert(placed.startCell).second) << placed.word << " shares its first tile";
        EXPECT_TRUE(listed.insert(placed.word).second) << placed.word << " listed twice";
    }
}

std::vector<std::string> allPoolWords(const std::string& pool) {
    std::vector<std::string> out = WordSearchLayout::splitPool(pool);
    for (auto& w : out) std::transform(w.begin(), w.end(), w.begin(), ::toupper);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Directions per screen kind.

struct DirectionCase {
    const char* name;
    bool kids;
    std::set<std::pair<int, bool>> expected;  // (dimen, forward) that must all occur, and nothing else
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class Directions : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(Directions, OccurPerScreenKind) {
    const DirectionCase& c = GetParam();
    std::map<std::pair<int, bool>, int> seen;
    int backward = 0, total = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        WordSearchLayout layout(SeededRange(seed));
        layout.IsKidsScene = c.kids;
        ASSERT_THAT(layout.GenerateGrid(kBigLevel), IsEmpty());
        expectSoundPuzzle(layout);
        ASSERT_EQ(layout.questionArray.size(), 9u);
        for (const auto& placed : layout.placedWords) {
            ++seen[{placed.dimen, placed.forward}];
            ++total;
            if (!placed.forward) ++backward;
        }
    }
    std::set<std::pair<int, bool>> kinds;
    for (const auto& [kind, count] : seen) kinds.insert(kind);
    EXPECT_EQ(kinds, c.expected);
    if (!c.kids) {
        const double share = double(backward) / total;
        EXPECT_GT(share, 0.28);
        EXPECT_LT(share, 0.39);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenKinds, Directions,
    ::testing::Values(
        DirectionCase{"Kids", true, {{1, true}, {2, true}}},
        DirectionCase{
            "BigKids",
            false,
            {{1, true}, {1, false}, {2, true}, {2, false}, {3, true}, {3, false}, {4, true}, {4, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordSearchLayout, DirectionRotatesFromOneOnOtherScreens) {
    // A generous grid where every first try succeeds: the codes run 1, 2, 3, 4, 1, ...
    WordSearchLayout layout(SeededRange(7));
    ASSERT_THAT(layout.GenerateGrid({"AB,CD,EF,GH,IJ,KL", 12, 6}), IsEmpty());
    ASSERT_EQ(layout.restartCount, 0);
    std::vector<int> dimens;
    for (const auto& placed : layout.placedWords) dimens.push_back(placed.dimen);
    EXPECT_EQ(dimens, (std::vector<int>{1, 2, 3, 4, 1, 2}));
}

// ---------------------------------------------------------------------------------------------
// Candidate start cells: exact bounds for every direction.

TEST(WordSearchLayout, CandidatesAreExactlyTheStartsThatStayInTheGrid) {
    WordSearchLayout layout(SeededRange(1));
    for (int g = 1; g <= 9; ++g) {
        for (int len = 1; len <= g; ++len) {
            layout.gridX = g;
            layout.word = std::string(static_cast<size_t>(len), 'A');
            for (int dimen = 1; dimen <= 4; ++dimen) {
                for (bool forward : {true, false}) {
                    int dr, dc;
                    puzzle_test::rowColumnStep(dimen, forward, dr, dc);
                    std::vector<int> expected;
                    for (int i = 0; i < g * g; ++i) {
                        const int er = i / g + dr * (len - 1), ec = i % g + dc * (len - 1);
                        if (er >= 0 && er < g && ec >= 0 && ec < g) expected.push_back(i);
                    }
                    layout.calculatePos(dimen, forward);
                    std::vector<int> candidates;
                    for (int k = 0; k < layout.posCount(); ++k) candidates.push_back(layout.posAt(k));
                    ASSERT_FALSE(candidates.empty()) << g << " " << len << " " << dimen;
                    EXPECT_EQ(candidates, expected) << "G " << g << " L " << len << " dimen " << dimen
                                                    << (forward ? " forward" : " backward");
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Grid size.

TEST(WordSearchLayout, LongestWordEnlargesTheGrid) {
    struct Case {
        const char* name;
        bool user;
        LevelEntry level;
        std::vector<std::string> userWords;
        DifficultyLecvel difficulty;
        int expectedSide;
        int expectedWordsCount;
    };
    const Case cases[] = {
        {"level keeps its size", false, {"CAT,DOG", 5, 2}, {}, DifficultyLecvel::EASY, 5, 2},
        {"level enlarged to the word", false, {"CAT,ELEPHANT", 5, 2}, {}, DifficultyLecvel::EASY, 8, 2},
        {"grid of exactly the word", false, {"TIGER,LION", 5, 2}, {}, DifficultyLecvel::EASY, 5, 2},
        {"user easy", true, {}, {"CAT", "DOG"}, DifficultyLecvel::EASY, 7, 5},
        {"user medium", true, {}, {"CAT"}, DifficultyLecvel::MEDIUM, 9, 7},
        {"user hard", true, {}, {"CAT"}, DifficultyLecvel::HARD, 12, 9},
        {"user easy enlarged", true, {}, {"ELEPHANT", "CAT"}, DifficultyLecvel::EASY, 8, 5},
        {"user unknown difficulty", true, {}, {"CAT"}, static_cast<DifficultyLecvel>(5), 9, 0},
    };
    for (const Case& c : cases) {
        for (bool kids : {true, false}) {
            WordSearchLayout layout(SeededRange(3));
            layout.IsKidsScene = kids;
            const std::string error =
                c.user ? layout.GenerateUserGrid(c.userWords, c.difficulty) : layout.GenerateGrid(c.level);
            ASSERT_THAT(error, IsEmpty()) << c.name;
            EXPECT_EQ(layout.gridX, c.expectedSide) << c.name;
            EXPECT_EQ(layout.wordsCount, c.expectedWordsCount) << c.name;
            expectSoundPuzzle(layout);
            EXPECT_EQ(layout.questionArray.size(), c.user ? c.userWords.size() : size_t(c.level.wordsCount))
                << c.name;
        }
    }
}

TEST(WordSearchLayout, MakeYourOwnUsesEveryWord) {
    const std::vector<std::string> words{"ant", "Bee", "CAT", "dog", "EMU", "fox", "GNU"};
    WordSearchLayout layout(SeededRange(11));
    ASSERT_THAT(layout.GenerateUserGrid(words, DifficultyLecvel::EASY), IsEmpty());
    EXPECT_EQ(layout.wordsCount, 5);
    EXPECT_EQ(layout._difficultyLecvel, DifficultyLecvel::EASY);
    EXPECT_THAT(layout.questionArray, UnorderedElementsAreArray(std::vector<std::string>{
                                          "ANT", "BEE", "CAT", "DOG", "EMU", "FOX", "GNU"}));
    expectSoundPuzzle(layout);
}

// ---------------------------------------------------------------------------------------------
// Drawing the words.

TEST(WordSearchLayout, DrawsWordsCountWordsFromThePool) {
    std::set<std::string> everDrawn;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        WordSearchLayout layout(SeededRange(seed));
        ASSERT_THAT(layout.GenerateGrid(kBigLevel), IsEmpty());
        EXPECT_EQ(layout.questionArray.size(), 9u);
        for (const auto& w : layout.questionArray) {
            EXPECT_THAT(allPoolWords(kBigLevel.questring), Contains(w));
            everDrawn.insert(w);
        }
        EXPECT_THAT(layout.diagnostics, IsEmpty());
    }
    EXPECT_EQ(everDrawn.size(), 12u) << "every pool word is drawn sometimes";
}

TEST(WordSearchLayout, SameSeedSamePuzzle) {
    WordSearchLayout first(SeededRange(42)), second(SeededRange(42)), other(SeededRange(43));
    ASSERT_THAT(first.GenerateGrid(kBigLevel), IsEmpty());
    ASSERT_THAT(second.GenerateGrid(kBigLevel), IsEmpty());
    ASSERT_THAT(other.GenerateGrid(kBigLevel), IsEmpty());
    EXPECT_EQ(first.letters, second.letters);
    EXPECT_EQ(first.questionArray, second.questionArray);
    EXPECT_NE(first.letters, other.letters);
}

TEST(WordSearchLayout, ReusedObjectBuildsAFreshPuzzle) {
    WordSearchLayout layout(SeededRange(5));
    ASSERT_THAT(layout.GenerateGrid({"CAT,DOG,ELEPHANT", 12, 3}), IsEmpty());
    ASSERT_THAT(layout.GenerateGrid({"SUN,MOON", 5, 2}), IsEmpty());
    EXPECT_EQ(layout.gridX, 5);
    EXPECT_THAT(layout.questionArray, UnorderedElementsAreArray(std::vector<std::string>{"SUN", "MOON"}));
    expectSoundPuzzle(layout);
}

TEST(WordSearchLayout, EmptyAndCaseRepeatedWordsAreDroppedBeforeTheDraw) {
    struct Case {
        const char* name;
        bool user;
        std::string pool;
        std::vector<std::string> userWords;
        int wordsCount;
        std::vector<std::string> expected;
        int diagnostics;
    };
    const std::vector<Case> cases = {
        {"empties", false, "CAT,,DOG,", {}, 2, {"CAT", "DOG"}, 2},
        {"case repeats", false, "cat,CAT,Cat,dog", {}, 2, {"CAT", "DOG"}, 2},
        {"white space trimmed", false, "CAT, DOG,\n  COW\n", {}, 3, {"CAT", "DOG", "COW"}, 0},
        {"fewer usable than asked", false, "CAT,cat,,DOG", {}, 4, {"CAT", "DOG"}, 3},
        {"not letters", false, "CAT,ICE CREAM,C&amp;T,DOG", {}, 2, {"CAT", "DOG"}, 2},
        {"user case repeats", true, "", {"Cat", "cat", "CAT", "", "dog"}, 0, {"CAT", "DOG"}, 3},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            WordSearchLayout layout(SeededRange(seed));
            const std::string error = c.user ? layout.GenerateUserGrid(c.userWords, DifficultyLecvel::EASY)
                                             : layout.GenerateGrid({c.pool, 7, c.wordsCount});
            ASSERT_THAT(error, IsEmpty()) << c.name;
            EXPECT_THAT(layout.questionArray, UnorderedElementsAreArray(c.expected)) << c.name;
            EXPECT_EQ(layout.diagnostics.size(), size_t(c.diagnostics)) << c.name;
            expectSoundPuzzle(layout);
        }
    }
}

TEST(WordSearchLayout, WordsSharingFirstLettersGetTheirOwnFirstTiles) {
    // Many words starting with C on a small grid: without the guard two of them would often
    // begin on the same C tile.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        for (bool kids : {true, false}) {
            WordSearchLayout layout(SeededRange(seed));
            layout.IsKidsScene = kids;
            ASSERT_THAT(layout.GenerateGrid({"CAT,COW,CUP,CAR,CAN,COD", 4, 6}), IsEmpty());
            expectSoundPuzzle(layout);
        }
    }
}

TEST(WordSearchLayout, CheckGridRefusesAnotherWordsFirstTile) {
    WordSearchLayout layout(SeededRange(1));
    ASSERT_THAT(layout.GenerateUserGrid({"CAT"}, DifficultyLecvel::EASY), IsEmpty());
    const int start = layout.placedWords.at(0).startCell;
    layout.word = "C";
    EXPECT_FALSE(layout.checkGrid(start, 1, true));
    const int second = layout.placedWords[0].cell(1);  // the A: a letter of CAT, not its first tile
    layout.word = "A";
    EXPECT_TRUE(layout.checkGrid(second, 1, true));
    layout.word = "X";
    EXPECT_FALSE(layout.checkGrid(second, 1, true));
}

// Placing words as given (FetchResults, no cleaning): a word of other characters is placed cell by cell
// and the capital words after it still see its cells as taken. The lower-case word fills most of a small
// grid, so that a capital word reading A where it wrote a would come up within a few seeds.
TEST(WordSearchLayout, WordsOfOtherCharactersKeepTheirCellsFromCapitalWords) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        WordSearchLayout layout(SeededRange(seed));
        layout.gridX = 5;
        layout.questionArray = {"aaaaa", "AAAAA", "AAAA", "AAA", "AA"};
        layout.sizeGrid();
        layout.fillRandomLetters();
        layout.FetchResults();
        ASSERT_FALSE(layout.placedWords.empty());
        for (const auto& placed : layout.placedWords)
            ASSERT_EQ(readAlong(layout, placed), placed.word) << "seed " << seed << ", word " << placed.word;
    }
}

TEST(WordSearchLayout, LevelErrorsStopTheBuild) {
    struct Case {
        const char* name;
        LevelEntry level;
        const char* message;
    };
    const Case cases[] = {
        {"more words than the pool", {"CAT,DOG", 5, 3}, "larger than the pool"},
        {"no words asked", {"CAT,DOG", 5, 0}, "not a positive"},
        {"negative words count", {"CAT,DOG", 5, -1}, "not a positive"},
        {"zero grid", {"CAT", 0, 1}, "gridSize 0"},
        {"huge grid", {"CAT", 100000, 1}, "gridSize 100000"},
        {"only empty words", {",,", 5, 2}, "no word"},
    };
    for (const Case& c : cases) {
        WordSearchLayout layout(SeededRange(1));
        EXPECT_THAT(layout.GenerateGrid(c.level), HasSubstr(c.message)) << c.name;
        EXPECT_THAT(layout.letters, IsEmpty()) << c.name;
        EXPECT_THAT(layout.questionArray, IsEmpty()) << c.name;
    }
    WordSearchLayout layout(SeededRange(1));
    EXPECT_THAT(layout.GenerateUserGrid({}, DifficultyLecvel::HARD), HasSubstr("no word"));
    EXPECT_THAT(layout.GenerateUserGrid({"", "  "}, DifficultyLecvel::HARD), HasSubstr("no word"));
}

// ---------------------------------------------------------------------------------------------
// Restarts and the fallback.

TEST(WordSearchLayout, FallbackPlacesLaterWordsHorizontally) {
    // Five words of four letters, none shared, on a 5 x 5 grid: one word to a row always fits,
    // but an early vertical or diagonal word often blocks the rest and the fallback starts.
    int fallbacks = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        WordSearchLayout layout(SeededRange(seed));
        ASSERT_THAT(layout.GenerateGrid({"ABCD,EFGH,IJKL,MNOP,QRST", 5, 5}), IsEmpty());
        expectSoundPuzzle(layout);
        if (layout.restartCount == 0) continue;
        ++fallbacks;
        EXPECT_TRUE(layout.placeStraight);
        EXPECT_EQ(layout.questionArray.size(), 5u) << "seed " << seed;
        for (const auto& placed : layout.placedWords) EXPECT_EQ(placed.dimen, 1) << "seed " << seed;
    }
    EXPECT_GT(fallbacks, 10);
}

TEST(WordSearchLayout, WordsThatCanNeverAllFitEndWithTheWordsThatFit) {
    // Twelve letters with nothing in common cannot share nine cells.
    for (bool kids : {true, false}) {
        std::vector<std::string> logLines;
        WordSearchLayout layout(SeededRange(9), [&](const std::string& line) { logLines.push_back(line); });
        layout.IsKidsScene = kids;
        ASSERT_THAT(layout.GenerateGrid({"ABC,DEF,GHI,JKL", 3, 4}), IsEmpty());
        EXPECT_EQ(layout.restartCount, WordSearchLayout::kMaxRestarts);
        EXPECT_GE(layout.questionArray.size(), 1u);
        EXPECT_LE(layout.questionArray.size(), 3u);
        expectSoundPuzzle(layout);
        ASSERT_EQ(layout.diagnostics.size(), 1u);
        EXPECT_THAT(layout.diagnostics[0], HasSubstr("left out"));
        for (const auto& w : std::vector<std::string>{"ABC", "DEF", "GHI", "JKL"}) {
            const bool listed = std::find(layout.questionArray.begin(), layout.questionArray.end(), w) !=
                                layout.questionArray.end();
            EXPECT_NE(listed, layout.diagnostics[0].find(w) != std::string::npos) << w;
        }
        const auto restarts = std::count(logLines.begin(), logLines.end(), "ultiCounter  ultiCounter  ");
        EXPECT_EQ(restarts, WordSearchLayout::kMaxRestarts + 4 - long(layout.questionArray.size()));
    }
}

// ---------------------------------------------------------------------------------------------
// Log lines and the letters.

TEST(WordSearchLayout, LogsThePoolTheFirstWordAndEachPlacement) {
    std::vector<std::string> logLines;
    WordSearchLayout layout(SeededRange(4), [&](const std::string& line) { logLines.push_back(line); });
    ASSERT_THAT(layout.GenerateGrid({"CAT,DOG", 9, 2}), IsEmpty());
    ASSERT_GE(logLines.size(), 4u);
    EXPECT_EQ(logLines[0], "questring = CAT,DOG");
    EXPECT_TRUE(logLines[1] == "CAT" || logLines[1] == "DOG") << logLines[1];
    const auto placements = std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line == "call putWords 1" || line == "call putWords 2";
    });
    EXPECT_EQ(placements, 2);
}

TEST(WordSearchLayout, FillerLettersComeFromTheRandomSource) {
    // A source that always answers its lowest value: filler 'A', the pool kept in order, every
    // word on its first candidate. On a Kids screen that is direction 1 from cell 0 upwards.
    WordSearchLayout layout([](int a, int) { return a; });
    layout.IsKidsScene = true;
    ASSERT_THAT(layout.GenerateGrid({"xyz,bcd", 5, 2}), IsEmpty());
    EXPECT_EQ(layout.letters,
              "XYZAA"
              "BCDAA"
              "AAAAA"
              "AAAAA"
              "AAAAA");
    EXPECT_EQ(layout.questionArray, (std::vector<std::string>{"XYZ", "BCD"}));
}

TEST(WordSearchLayout, FillerLettersCoverTheAlphabet) {
    std::map<char, int> counts;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        WordSearchLayout layout(SeededRange(seed));
        ASSERT_THAT(layout.GenerateGrid({"CAT", 12, 1}), IsEmpty());
        std::vector<char> used(layout.letters.size(), 0);
        const auto& placed = layout.placedWords.at(0);
        for (int k = 0; k < 3; ++k) used[size_t(placed.cell(k))] = 1;
        for (size_t i = 0; i < layout.letters.size(); ++i)
            if (!used[i]) ++counts[layout.letters[i]];
    }
    ASSERT_EQ(counts.size(), 26u);
    for (const auto& [letter, count] : counts) {
        EXPECT_GT(count, 120) << letter;  // about 5600 cells over 26 letters: 215 each
        EXPECT_LT(count, 320) << letter;
    }
}

}  // namespace
