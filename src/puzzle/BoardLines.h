#pragma once
// The straight lines of a square word-search grid of side G (cell i = r * G + c, row 0 at the top):
// the cells a drag may end on from a start cell, and the cells under a line from start to end.
#include <functional>
#include <string>
#include <vector>

class BoardLines {
public:
    // The cells of the start cell's row, column and both diagonals (the eight rays and the start),
    // each once, in increasing order. Empty when the start lies outside the grid.
    static std::vector<int> TargetCells(int G, int start);
    // Whether end lies on one of the eight rays from start (or is start).
    static bool OnRay(int G, int start, int end);
    // The cells from start to end along their ray, both included, start first; a single cell when they
    // are equal; empty when end is on none of the eight rays or a cell lies outside the grid.
    static std::vector<int> CellsAlong(int G, int start, int end);
    // The letters of the cells in order (letters by cell index).
    static std::string LettersOf(const std::vector<int>& cells, const std::string& letters);
    // A palette index for a new line: drawn among those no found word uses yet, so that neighbouring
    // words don't share a colour; among all once every colour is taken. range(a, b) gives [a, b).
    static int PickUnusedColor(int paletteSize, const std::vector<int>& used, const std::function<int(int, int)>& range);
    // Whether two words' cells touch: a cell of one is a cell of the other or one of its eight neighbours.
    static bool Touch(int G, const std::vector<int>& a, const std::vector<int>& b);
    // The palette index a word found on the cells keeps: its own (current) unless a found word it touches
    // has it; then one that no word it touches has, drawn among those no found word has at all when there
    // are such; when every index is taken by a word it touches, the one the fewest of them share.
    // foundColors and foundCells are parallel, one entry per word found before.
    static int PickColorApart(int G, int paletteSize, int current, const std::vector<int>& cells,
                              const std::vector<int>& foundColors,
                              const std::vector<std::vector<int>>& foundCells,
                              const std::function<int(int, int)>& range);
};
