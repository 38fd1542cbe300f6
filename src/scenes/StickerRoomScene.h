#pragma once
// "StickerRoom": the room where the child sees the stickers earned by finding words (the pictures of the
// words), opened from the home screen's sticker-book button; back goes one step, to where it was opened.
// Colour family 4. With no sticker yet the owl asks the child to find words.
namespace engine {
class Scene;
}

void BuildStickerRoom(engine::Scene& scene);

// The layout of the stickers: a grid of square cells no larger than maxCell, with as many columns as fit
// at that size (fewer for fewer stickers), and more, of smaller cells, when the rows would not fit.
struct StickerGrid {
    int columns = 1;
    int rows = 0;
    float cell = 0;
};
StickerGrid StickerGridFor(int count, float width, float height, float maxCell);
