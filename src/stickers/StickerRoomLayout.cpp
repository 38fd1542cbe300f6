#include "stickers/StickerRoomLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Air between a sticker and the shelf above its row.
constexpr float kHeadroom = 2;
// Of a column's width, the part a sticker may take.
constexpr float kColumnShare = 0.8f;
// Of a sticker's side, the shift of each layer of a pile.
constexpr float kPileStep = 0.3f;

}  // namespace

StickerRoomLayout StickerRoomLayout::For(int count) {
    StickerRoomLayout layout;
    if (count <= 0) return layout;
    const float height = kWallTop - kFloorLine;
    // The fullest screen sets the grid, the same on every screen.
    const int perScreen = (count + kScreens - 1) / kScreens;
    const float balanced = std::ceil(std::sqrt(static_cast<float>(perScreen) * kWallWidth / height));
    layout.columns = std::clamp(static_cast<int>(balanced), 1, std::min(kMaxColumns, perScreen));
    layout.rows = std::min(kMaxRows, (perScreen + layout.columns - 1) / layout.columns);
    const float pitchX = kWallWidth / static_cast<float>(layout.columns);
    const float pitchY = height / static_cast<float>(layout.rows);
    layout.side =
        std::clamp(std::min(pitchX * kColumnShare, pitchY - kShelf - kHeadroom), kMinSide, kMaxSide);
    for (int r = 1; r < layout.rows; ++r)
        layout.shelves.push_back(kFloorLine + pitchY * static_cast<float>(r));

    const int places = layout.columns * layout.rows;
    // Whether the last screen's full floor row would reach the door, and the wall's part left of the door.
    const float doorLeft = kDoorX - kDoorWidth / 2 - kDoorClearance;
    const bool floorReachesDoor = kWallWidth / 2 - pitchX / 2 + layout.side / 2 > doorLeft;
    const float besideDoor = doorLeft + kWallWidth / 2;
    for (int screen = 0; screen < kScreens; ++screen) {
        const int here = count / kScreens + (screen < count % kScreens ? 1 : 0);
        const float left = ScreenCentre(screen) - kWallWidth / 2;
        // On the last screen the floor row keeps clear of the door: it closes up left of it when its
        // stickers fit there, else it leaves its last place free when the screen has one to spare.
        const bool last = screen == kScreens - 1 && floorReachesDoor;
        const bool closeUp = last && besideDoor / static_cast<float>(layout.columns) >= layout.side;
        const bool forDoor = last && !closeUp && here < places;
        const int onFloor = forDoor ? layout.columns - 1 : layout.columns;
        const float floorPitch = closeUp ? besideDoor / static_cast<float>(layout.columns) : pitchX;
        const int placesHere = places - (layout.columns - onFloor);
        for (int j = 0; j < here; ++j) {
            const int place = j % placesHere, pile = j / placesHere;
            // The places after the floor's follow on the shelves, a whole row each.
            const int index = place < onFloor ? place : place - onFloor + layout.columns;
            const int row = index / layout.columns, column = index % layout.columns;
            const int inRowPlaces = row == 0 ? onFloor : layout.columns;
            const int before = row == 0 ? 0 : onFloor + (row - 1) * layout.columns;
            const float pitch = row == 0 ? floorPitch : pitchX;
            // A row that is not full (only on the first layer) is centred on its part of the wall.
            const int inRow = pile == 0 ? std::min(inRowPlaces, here - before) : inRowPlaces;
            const float shift = pitch * static_cast<float>(inRowPlaces - inRow) / 2;
            Slot slot;
            slot.screen = screen;
            slot.row = row;
            slot.centre = {left + shift + pitch * (static_cast<float>(column) + 0.5f),
                           kFloorLine + pitchY * static_cast<float>(row) + layout.side / 2};
            // A pile is shifted sideways, towards the middle of the wall (by up to three steps, round
            // again after that), so that it stays on its shelf and on its screen.
            if (pile > 0) {
                const float towardsMiddle = 2 * column < layout.columns ? 1.f : -1.f;
                slot.centre.x +=
                    towardsMiddle * kPileStep * layout.side * static_cast<float>((pile - 1) % 3 + 1);
            }
            layout.slots.push_back(slot);
        }
    }
    return layout;
}

StickerRoomLayout::View StickerRoomLayout::ViewFor(engine::Vector2 canvas, float headerHeight, int screens) {
    View view;
    if (!(canvas.x > 0) || !(canvas.y > 0)) return view;
    const float needed = kHeaderBottom + kScreenHeight / 2;
    const float tallest = std::clamp((canvas.y - headerHeight) / needed, 0.05f, 1.f);
    // As many pages as the width shows at the largest scale, all of them whole: the scale shrinks to
    // the width of that many when they do not fill it.
    view.pages = std::clamp(static_cast<int>(std::ceil(canvas.x / tallest / kScreenWidth - 1e-3f)), 1,
                            std::max(1, screens));
    view.scale = std::min(tallest, canvas.x / (kScreenWidth * static_cast<float>(view.pages)));
    view.size = canvas / view.scale;
    view.centreY = view.scale < 1 ? view.size.y / 2 - kScreenHeight / 2 : 0;
    return view;
}
