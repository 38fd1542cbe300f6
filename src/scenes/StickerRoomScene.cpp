// "StickerRoom": the soft background and the header of colour family 4, the navigation controller's back
// button at the top left, and either the friendly empty state (the owl and "Find words to collect
// stickers!") or the stickers laid out in a grid, the first earned at the top left.
#include "scenes/StickerRoomScene.h"

#include <algorithm>
#include <cmath>

#include "appflow/StickerBook.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/LocalizedLabel.h"
#include "scenes/RoadKit.h"
#include "scenes/RoadServices.h"

using namespace engine;
using namespace road;

namespace {

constexpr int kFamily = 4;
// The area under the header for the stickers (the home screen has no banner, nor has this room).
constexpr float kAreaWidth = 1000;
constexpr float kAreaHeight = 1920 - kHeaderHeight - 80;
constexpr float kMaxCell = 240;

void buildEmptyState(GameObject* canvas) {
    MakeMascot(canvas, {0.5f, 0.5f}, {0, 180}, 480);
    GameObject* card = UiBuilder::Create("EmptyCard", canvas, {0.5f, 0.5f}, {0, -300}, {900, 300});
    UiBuilder::AddImage(card, "", Color::FromHex(0xFFFFFF, 0.85f), 48);
    GameObject* text = UiBuilder::Create("EmptyText", card, {0.5f, 0.5f}, {0, 0}, {820, 260});
    AddText(text, "", 76, true);
    LocalizedLabel::Add(text, "stickers_empty", "Find words to collect stickers!");
}

void buildStickers(GameObject* canvas, const StickerBook& book, const std::vector<std::string>& words) {
    GameObject* area = UiBuilder::Create("Stickers", canvas, {0.5f, 1}, {0, -(kHeaderHeight + 40)},
                                         {kAreaWidth, kAreaHeight});
    const StickerGrid grid =
        StickerGridFor(static_cast<int>(words.size()), kAreaWidth, kAreaHeight, kMaxCell);
    // The grid is centred across the area and starts at its top.
    const float left = (kAreaWidth - grid.cell * static_cast<float>(grid.columns)) / 2;
    for (size_t i = 0; i < words.size(); ++i) {
        const int r = static_cast<int>(i) / grid.columns, c = static_cast<int>(i) % grid.columns;
        const float side = grid.cell * 0.9f;
        GameObject* sticker =
            UiBuilder::Create("Sticker_" + words[i], area, {0, 1},
                              {left + grid.cell * static_cast<float>(c) + (grid.cell - side) / 2,
                               -(grid.cell * static_cast<float>(r) + (grid.cell - side) / 2)},
                              {side, side});
        // A sticker: the picture on a white, rounded backing.
        UiBuilder::AddImage(sticker, "", Color::White(), side * 0.22f);
        GameObject* picture =
            UiBuilder::Create("Picture", sticker, {0.5f, 0.5f}, {0, 0}, {side * 0.8f, side * 0.8f});
        UiBuilder::AddImage(picture, book.PictureOf(words[i]));
    }
}

}  // namespace

StickerGrid StickerGridFor(int count, float width, float height, float maxCell) {
    StickerGrid grid;
    if (count <= 0 || width <= 0 || height <= 0) return grid;
    // As many full-size cells across as fit (fewer when there are fewer stickers), then more columns of
    // smaller cells until every row fits.
    const int across = std::max(1, static_cast<int>(width / maxCell));
    for (int columns = std::min(count, across);; ++columns) {
        const float cell = std::min(maxCell, width / static_cast<float>(columns));
        const int rows = (count + columns - 1) / columns;
        if (static_cast<float>(rows) * cell <= height || columns >= count) {
            grid.columns = columns;
            grid.rows = rows;
            grid.cell = cell;
            return grid;
        }
    }
}

void BuildStickerRoom(Scene&) {
    EnsureRoadServices(kFamily);
    MakeCamera(kFamily);
    GameObject* canvas = MakeCanvas("StickerRoomCanvas");
    MakeBackground(canvas, kFamily);
    GameObject* header = MakeHeader(canvas, kFamily, "", "Icons/stickers");
    LocalizedLabel::Add(header->transform->Find("Title")->gameObject, "sticker_room_title", "My stickers");

    const StickerBook book = StickerBook::OfGame();
    std::vector<std::string> words = book.Stickers();
    // A sticker whose word has lost its picture (a word list of another version) is kept but not shown.
    std::erase_if(words, [&](const std::string& w) { return !book.HasPicture(w); });
    if (words.empty())
        buildEmptyState(canvas);
    else
        buildStickers(canvas, book, words);
}
