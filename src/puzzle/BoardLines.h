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
};
