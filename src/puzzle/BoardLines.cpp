#include "puzzle/BoardLines.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace {
bool inside(int G, int r, int c) { return r >= 0 && r < G && c >= 0 && c < G; }
int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

std::vector<int> BoardLines::TargetCells(int G, int start) {
    std::vector<int> cells;
    if (G <= 0 || start < 0 || start >= G * G) return cells;
    const int r0 = start / G, c0 = start % G;
    cells.reserve(static_cast<size_t>(4 * G));
    for (int i = 0; i < G * G; ++i) {
        const int dr = i / G - r0, dc = i % G - c0;
        if (dr == 0 || dc == 0 || std::abs(dr) == std::abs(dc)) cells.push_back(i);
    }
    return cells;
}

bool BoardLines::OnRay(int G, int start, int end) {
    if (G <= 0 || start < 0 || end < 0 || start >= G * G || end >= G * G) return false;
    const int dr = end / G - start / G, dc = end % G - start % G;
    return dr == 0 || dc == 0 || std::abs(dr) == std::abs(dc);
}

std::vector<int> BoardLines::CellsAlong(int G, int start, int end) {
    std::vector<int> cells;
    if (!OnRay(G, start, end)) return cells;
    const int r0 = start / G, c0 = start % G;
    const int dr = end / G - r0, dc = end % G - c0;
    const int n = std::max(std::abs(dr), std::abs(dc));
    const int sr = sign(dr), sc = sign(dc);
    cells.reserve(static_cast<size_t>(n + 1));
    for (int k = 0; k <= n; ++k) {
        const int r = r0 + k * sr, c = c0 + k * sc;
        if (!inside(G, r, c)) return {};
        cells.push_back(r * G + c);
    }
    return cells;
}

std::string BoardLines::LettersOf(const std::vector<int>& cells, const std::string& letters) {
    std::string out;
    out.reserve(cells.size());
    for (int i : cells)
        if (i >= 0 && static_cast<size_t>(i) < letters.size()) out += letters[static_cast<size_t>(i)];
    return out;
}

int BoardLines::PickUnusedColor(int paletteSize, const std::vector<int>& used,
                                const std::function<int(int, int)>& range) {
    if (paletteSize <= 0) return 0;
    std::vector<int> free;
    for (int i = 0; i < paletteSize; ++i)
        if (std::find(used.begin(), used.end(), i) == used.end()) free.push_back(i);
    if (free.empty()) return range(0, paletteSize);
    return free[static_cast<size_t>(range(0, static_cast<int>(free.size())))];
}

bool BoardLines::Touch(int G, const std::vector<int>& a, const std::vector<int>& b) {
    if (G <= 0) return false;
    for (int x : a)
        for (int y : b)
            if (x >= 0 && y >= 0 && std::abs(x / G - y / G) <= 1 && std::abs(x % G - y % G) <= 1) return true;
    return false;
}

int BoardLines::PickColorApart(int G, int paletteSize, int current, const std::vector<int>& cells,
                               const std::vector<int>& foundColors,
                               const std::vector<std::vector<int>>& foundCells,
                               const std::function<int(int, int)>& range) {
    if (paletteSize <= 0) return 0;
    // How many touching words have each index, and whether any found word has it.
    std::vector<int> touching(static_cast<size_t>(paletteSize), 0);
    std::vector<bool> taken(static_cast<size_t>(paletteSize), false);
    for (size_t k = 0; k < foundColors.size() && k < foundCells.size(); ++k) {
        const int c = foundColors[k];
        if (c < 0 || c >= paletteSize) continue;
        taken[static_cast<size_t>(c)] = true;
        if (Touch(G, cells, foundCells[k])) ++touching[static_cast<size_t>(c)];
    }
    if (current >= 0 && current < paletteSize && touching[static_cast<size_t>(current)] == 0) return current;
    std::vector<int> apart, unused;
    for (int i = 0; i < paletteSize; ++i) {
        if (touching[static_cast<size_t>(i)] != 0) continue;
        apart.push_back(i);
        if (!taken[static_cast<size_t>(i)]) unused.push_back(i);
    }
    const std::vector<int>& pool = !unused.empty() ? unused : apart;
    if (!pool.empty()) return pool[static_cast<size_t>(range(0, static_cast<int>(pool.size())))];
    return static_cast<int>(std::min_element(touching.begin(), touching.end()) - touching.begin());
}
