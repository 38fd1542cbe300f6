#pragma once
// Lays out the G x G letter tiles of a board.
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class BlockPlacing {
public:
    // Makes G x G tiles from the template under the board area, row by row from the top-left (so the
    // list position is the cell index r * G + c). With W and H the area's width and height and
    // cell = W / G, each tile is scaled by cell / w (w: the width of the tile's own rectangle) and placed
    // at (-W / 2 + cell / 2 + c * cell, H - cell / 2 - r * cell) from the area's origin, its background
    // image made fully transparent. The area's origin is expected at its bottom centre. Nothing for G <= 0.
    static std::vector<engine::GameObject*> StartPlacing(engine::RectTransform* blockContainer,
                                                         engine::GameObject* blockPref, float gridSize);
};
