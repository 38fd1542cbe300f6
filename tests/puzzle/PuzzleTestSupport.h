#pragma once

#include <memory>
#include <random>
#include <string>

#include "puzzle/WordSearchLayout.h"
#include "support/SeededRange.h"

namespace puzzle_test {

using testsupport::SeededRange;

// Row and column step of a direction code, computed here independently of the layout.
inline void rowColumnStep(int dimen, bool forward, int& dr, int& dc) {
    static constexpr int kSteps[5][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, -1}};
    dr = kSteps[dimen][0];
    dc = kSteps[dimen][1];
    if (!forward) {
        dr = -dr;
        dc = -dc;
    }
}

// The letters read from the grid along a placed word's start, direction and reading order, or
// an error text when the path leaves the grid.
inline std::string readAlong(const WordSearchLayout& layout, const WordSearchLayout::PlacedWord& placed) {
    const int g = layout.gridX;
    int dr, dc;
    rowColumnStep(placed.dimen, placed.forward, dr, dc);
    int r = placed.startCell / g, c = placed.startCell % g;
    std::string read;
    for (size_t k = 0; k < placed.word.size(); ++k, r += dr, c += dc) {
        if (r < 0 || r >= g || c < 0 || c >= g) return "<outside the grid>";
        read += layout.letters[static_cast<size_t>(r * g + c)];
    }
    return read;
}

}  // namespace puzzle_test
