// The straight lines of the board: where a drag may end, and the cells under a line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "puzzle/BoardLines.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The targets enabled on a press, enumerated by cell arithmetic: the column, the row, the diagonal
// falling to the right from cell c - r (or (r - c) * G) in steps of G + 1 up to the last column, and
// the diagonal falling to the left from cell r + c (or i - (G - 1 - c) * (G - 1)) in steps of G - 1 up
// to column 0.
std::set<int> enumeratedTargets(int G, int i) {
    std::set<int> cells;
    const int r = i / G, c = i % G;
    for (int k = 0; k < G; ++k) cells.insert(c + k * G);
    for (int k = 0; k < G; ++k) cells.insert(r * G + k);
    for (int cell = c >= r ? c - r : (r - c) * G; cell < G * G; cell += G + 1) {
        cells.insert(cell);
        if (cell % G == G - 1) break;
    }
    for (int cell = r + c < G ? r + c : i - (G - 1 - c) * (G - 1); cell < G * G; cell += G - 1) {
        cells.insert(cell);
        if (cell % G == 0) break;
    }
    return cells;
}

}  // namespace

TEST(BoardLines, TargetsAreTheRowColumnAndBothDiagonalsOfTheStart) {
    for (int G = 2; G <= 12; ++G)
        for (int i = 0; i < G * G; ++i) {
            const auto targets = BoardLines::TargetCells(G, i);
            EXPECT_EQ(std::set<int>(targets.begin(), targets.end()), enumeratedTargets(G, i)) << "G " << G << " cell " << i;
        }
}

TEST(BoardLines, CellsUnderALineRunFromTheStartToTheEnd) {
    struct Case {
        const char* what;
        int start, end;
        std::vector<int> cells;
    };
    // A 5 x 5 board.
    const std::vector<Case> cases{
        {"one tile", 12, 12, {12}},
        {"right", 10, 14, {10, 11, 12, 13, 14}},
        {"left", 14, 11, {14, 13, 12, 11}},
        {"down", 2, 22, {2, 7, 12, 17, 22}},
        {"up", 22, 12, {22, 17, 12}},
        {"down and right", 0, 24, {0, 6, 12, 18, 24}},
        {"up and left", 18, 6, {18, 12, 6}},
        {"down and left", 4, 20, {4, 8, 12, 16, 20}},
        {"up and right", 16, 8, {16, 12, 8}},
        {"a knight's move is no line", 0, 7, {}},
        {"a row wrap is no line", 4, 5, {}},
        {"outside the board", 0, 25, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardLines::CellsAlong(5, c.start, c.end), c.cells) << c.what;
}

TEST(BoardLines, LettersAreReadInLineOrder) {
    const std::string letters = "CATXX"
                                "XXXXX"
                                "XXXXX"
                                "XXXXX"
                                "XXXXX";
    EXPECT_EQ(BoardLines::LettersOf(BoardLines::CellsAlong(5, 0, 2), letters), "CAT");
    EXPECT_EQ(BoardLines::LettersOf(BoardLines::CellsAlong(5, 2, 0), letters), "TAC");
    EXPECT_THAT(BoardLines::LettersOf({}, letters), IsEmpty());
}

TEST(BoardLines, NewLinesTakeAColourNoFoundWordHas) {
    std::mt19937 gen(7);
    auto range = [&](int a, int b) { return a + static_cast<int>(gen() % static_cast<unsigned>(b - a)); };
    // Seven colours, nine words: the first seven all differ, then colours come round again.
    std::vector<int> used;
    for (int word = 0; word < 7; ++word) {
        int pick = BoardLines::PickUnusedColor(7, used, range);
        EXPECT_THAT(used, ::testing::Not(::testing::Contains(pick))) << "word " << word;
        used.push_back(pick);
    }
    for (int word = 7; word < 9; ++word) {
        int pick = BoardLines::PickUnusedColor(7, used, range);
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 7);
    }
    EXPECT_EQ(BoardLines::PickUnusedColor(0, {}, range), 0) << "no palette";
}

TEST(BoardLines, WordsTouchWhenACellIsSharedOrNextToAnother) {
    // A 5 x 5 grid: cell r * 5 + c.
    EXPECT_TRUE(BoardLines::Touch(5, {0, 1, 2}, {2, 7}));     // a shared cell
    EXPECT_TRUE(BoardLines::Touch(5, {0, 1, 2}, {8, 13}));    // diagonally next to cell 2
    EXPECT_TRUE(BoardLines::Touch(5, {0, 1, 2}, {5, 10}));    // below cell 0
    EXPECT_FALSE(BoardLines::Touch(5, {0, 1, 2}, {10, 11}));  // a row between
    EXPECT_FALSE(BoardLines::Touch(5, {4, 9}, {5, 10}));  // the other end of the next row, not a neighbour
    EXPECT_FALSE(BoardLines::Touch(0, {0}, {0}));
}

struct ApartCase {
    const char* what;
    int current;
    std::vector<int> cells;
    std::vector<int> foundColors;
    std::vector<std::vector<int>> foundCells;
    std::vector<int> allowed;  // what the pick may be
};

class PickColorApart : public ::testing::TestWithParam<ApartCase> {};

TEST_P(PickColorApart, NeverTheColourOfAWordItTouches) {
    const ApartCase& c = GetParam();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 gen(seed);
        auto range = [&](int a, int b) { return a + static_cast<int>(gen() % static_cast<unsigned>(b - a)); };
        const int pick =
            BoardLines::PickColorApart(5, 4, c.current, c.cells, c.foundColors, c.foundCells, range);
        EXPECT_THAT(c.allowed, ::testing::Contains(pick)) << "seed " << seed;
    }
}

// Four colours on a 5 x 5 grid; the new word lies on cells 0, 1, 2 (the top row's start).
INSTANTIATE_TEST_SUITE_P(
    BoardLines, PickColorApart,
    ::testing::Values(
        ApartCase{"KeepsItsOwnWhenNoNeighbourHasIt", 1, {0, 1, 2}, {1}, {{20, 21, 22}}, {1}},
        ApartCase{"LeavesTheColourOfAWordItCrosses", 1, {0, 1, 2}, {1}, {{2, 7, 12}}, {0, 2, 3}},
        ApartCase{"PrefersAColourNoWordHas", 0, {0, 1, 2}, {0, 1, 2}, {{5, 6}, {20, 21}, {22, 23}}, {3}},
        ApartCase{"ElseOneNoNeighbourHas",
                  0,
                  {0, 1, 2},
                  {0, 1, 2, 3},
                  {{5, 6}, {20, 21}, {22, 23}, {24}},
                  {1, 2, 3}},
        ApartCase{"AllTakenByNeighboursTheLeastShared",
                  0,
                  {0, 1, 2},
                  {0, 1, 2, 3, 0, 1, 2},
                  {{5}, {6}, {7}, {8}, {3}, {5}, {6}},
                  {3}}),
    [](const auto& info) { return std::string(info.param.what); });
