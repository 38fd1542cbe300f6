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
    // A grid with a few places more than the fullest screen needs, as few as let every screen keep the
    // places under the controls free; none when no such grid is there.
    bool clear = false;
    for (int spare = 0; spare <= kMaxColumns * 2; ++spare) {
        StickerRoomLayout layout = Grid(count, spare, clear);
        if (clear) return layout;
    }
    return Grid(count, 0, clear);
}

StickerRoomLayout StickerRoomLayout::Grid(int count, int spare, bool& clear) {
    StickerRoomLayout layout;
    clear = true;
    if (count <= 0) return layout;
    const float height = kWallTop - kFloorLine;
    // The fullest screen sets the grid, the same on every screen.
    const int perScreen = (count + kScreens - 1) / kScreens + spare;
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
    const float half = layout.side / 2;
    // Whether a sticker at that centre of a screen (from the screen's centre) would lie under the tidy-up
    // button (on every screen) or the door (on the last).
    auto underControl = [&](engine::Vector2 c, bool last) {
        const bool tidy = c.x + half > kTidyLeft && c.y + half > kTidyBottom;
        const bool door = last && c.x + half > doorLeft && c.y - half < kDoorTop;
        return tidy || door;
    };
    for (int screen = 0; screen < kScreens; ++screen) {
        const int here = count / kScreens + (screen < count % kScreens ? 1 : 0);
        const float left = ScreenCentre(screen) - kWallWidth / 2;
        const bool last = screen == kScreens - 1;
        // On the last screen the floor row closes up left of the door when its stickers fit there.
        const bool closeUp =
            last && floorReachesDoor && besideDoor / static_cast<float>(layout.columns) >= layout.side;
        const float floorPitch = closeUp ? besideDoor / static_cast<float>(layout.columns) : pitchX;
        // The places of each row, from the left: those under a control are left free when the screen has
        // enough places without them.
        std::vector<int> inRowPlaces(static_cast<size_t>(layout.rows), layout.columns);
        int free = places;
        for (int row = 0; row < layout.rows; ++row) {
            const float pitch = row == 0 ? floorPitch : pitchX;
            int kept = layout.columns;
            while (kept > 0 &&
                   underControl({-kWallWidth / 2 + pitch * (static_cast<float>(kept) - 0.5f),
                                 kFloorLine + pitchY * static_cast<float>(row) + half},
                                last))
                --kept;
            free -= layout.columns - kept;
            inRowPlaces[static_cast<size_t>(row)] = kept;
        }
        if (free < here || free == 0) {
            std::fill(inRowPlaces.begin(), inRowPlaces.end(), layout.columns);
            free = places;
            clear = false;
        }
        for (int j = 0; j < here; ++j) {
            const int place = j % free, pile = j / free;
            int row = 0, before = 0;
            while (place - before >= inRowPlaces[static_cast<size_t>(row)]) before += inRowPlaces[static_cast<size_t>(row++)];
            const int column = place - before;
            const int rowPlaces = inRowPlaces[static_cast<size_t>(row)];
            const float pitch = row == 0 ? floorPitch : pitchX;
            // A row that is not full (only on the first layer) is centred on its part of the wall.
            const int inRow = pile == 0 ? std::min(rowPlaces, here - before) : rowPlaces;
            const float shift = pitch * static_cast<float>(rowPlaces - inRow) / 2;
            Slot slot;
            slot.screen = screen;
            slot.row = row;
            slot.centre = {left + shift + pitch * (static_cast<float>(column) + 0.5f),
                           kFloorLine + pitchY * static_cast<float>(row) + half};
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

StickerRoomLayout::View StickerRoomLayout::ViewFor(engine::Vector2 canvas, float headerHeight, float bannerSpace,
                                                   int screens) {
    View view;
    if (!(canvas.x > 0) || !(canvas.y > 0)) return view;
    const float wall = kHeaderBottom - kFloorLine;
    // The wall and the band at the tall screen's height share what the header and the banner's place
    // leave; on a low screen the band keeps kLowBand canvas units.
    const float available = canvas.y - headerHeight - bannerSpace;
    float tallest = available / (wall + kBand);
    if (tallest * kBand < kLowBand) tallest = (available - kLowBand) / wall;
    tallest = std::clamp(tallest, 0.05f, 1.f);
    // As many pages as the width shows at the largest scale, all of them whole: a view wider than its
    // whole pages by no more than the walls' margins shows no sticker of the next; one wider takes one page
    // more, the scale shrinking to the width of them all (where the room has them).
    const float margin = kScreenWidth - kWallWidth;
    const float widest = canvas.x / tallest;
    int pages = std::max(1, static_cast<int>(std::floor((widest + margin) / kScreenWidth)));
    if (widest - static_cast<float>(pages) * kScreenWidth > margin) ++pages;
    view.pages = std::clamp(pages, 1, std::max(1, screens));
    view.scale = std::min(tallest, canvas.x / (kScreenWidth * static_cast<float>(view.pages)));
    view.size = canvas / view.scale;
    view.band = std::max(kBand, kLowBand / view.scale);
    const float bottom = kFloorLine - view.band - bannerSpace / view.scale;
    view.centreY = view.scale < 1 ? bottom + view.size.y / 2 : 0;
    return view;
}
