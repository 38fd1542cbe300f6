#include "puzzle/PictureCardGrid.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "puzzle/HolderCard.h"

using namespace engine;

CardGrid PictureCardGrid::GridFor(int count, Vector2 area, float maxSide) {
    CardGrid best;
    if (count <= 0 || area.x <= 0 || area.y <= 0) return best;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const float side =
            std::min({area.x / static_cast<float>(columns), area.y / static_cast<float>(rows), maxSide});
        // The larger square wins; on a tie, fewer rows.
        if (side > best.side + 0.01f) best = {columns, rows, side};
    }
    return best;
}

void PictureCardGrid::LateUpdate() {
    auto* area = GetComponent<RectTransform>();
    if (!area) return;
    std::vector<HolderCard*> shown;
    for (auto& card : cards)
        if (card && ((card->picture && !card->picture->sprite.empty()) ||
                     (card->caption && !card->caption->text.empty())))
            shown.push_back(card.Get());
    const int count = static_cast<int>(shown.size());
    const Rect r = area->LocalRect();
    const Vector2 size{r.width, r.height};
    if ((count == laidOut_ && size == laidOutIn_) || count == 0) return;
    laidOut_ = count;
    laidOutIn_ = size;
    const CardGrid grid = GridFor(count, {r.width, r.height}, maxSide);
    const float side = grid.side - gap;
    for (int i = 0; i < count; ++i) {
        const int row = i / grid.columns, column = i % grid.columns;
        const int inRow = std::min(grid.columns, count - row * grid.columns);
        // Each row centred across the area; rows from the top down.
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * grid.side;
        const float y = -(static_cast<float>(row) + 0.5f) * grid.side;
        HolderCard* card = shown[static_cast<size_t>(i)];
        if (auto* rt = card->GetComponent<RectTransform>())
            rt->Place({0.5f, 1}, {x, y + side / 2}, {side, side});
        if (card->card) card->card->cornerRadius = side * 0.15f;
        if (card->picture)
            if (auto* rt = card->picture->GetComponent<RectTransform>())
                rt->Place({0.5f, 0.5f}, {0, 0}, {side * pictureShare, side * pictureShare});
    }
}
