#pragma once
// Where the stickers lie in the sticker room, in design units (1080 x 1920 a screen) with the origin at the
// centre of the first screen: the room is three screens side by side, each with the same shelves on its
// wall and the floor under them. The stickers are shared out over the three screens in the order they
// were earned (the first screens take one more when they do not share evenly); on each screen they fill
// the floor first, from the left, then the shelves above it, and a row that is not full is centred.
//
// The rows and columns of a screen follow the number of stickers it holds, balanced to the shape of the
// wall, and the stickers are as large as the rows allow, between kMinSide (a child's fingertip target) and
// kMaxSide. Everything lies between the floor line and the wall's top, under the header, and no two
// stickers overlap while a screen holds at most kMaxColumns x kMaxRows; beyond that the further stickers
// are laid on the same places again, shifted a little towards the middle of the wall, as piles. The same
// count always gives the same layout.
//
// The door to the garden stands on the last screen's floor at its right (kDoorX, kDoorWidth, up to
// kDoorTop), and the tidy-up button rides in the view's upper right corner (over every screen's corner
// right of kTidyLeft and above kTidyBottom): when the floor row of the last screen would reach the door, it
// closes up in the wall's part left of the door when its stickers fit there side by side; and the places
// of a screen that would lie under the door or the tidy-up button are left free (the stickers take the
// screen's next places) as long as the screen has places enough without them.
#include <vector>

#include "engine/Math.h"

class StickerRoomLayout {
public:
    static constexpr int kScreens = 3;
    static constexpr float kScreenWidth = 1080;
    static constexpr float kScreenHeight = 1920;
    // The part of each screen the stickers use: a wall kWallWidth wide, from the floor line up to its top
    // (the header covers the screen above kWallTop).
    static constexpr float kWallWidth = 1000;
    static constexpr float kFloorLine = -590;
    static constexpr float kWallTop = 745;
    static constexpr float kMinSide = 150;
    static constexpr float kMaxSide = 300;
    static constexpr int kMaxColumns = 6;
    static constexpr int kMaxRows = 8;
    // The thickness of a shelf; a sticker stands on its top.
    static constexpr float kShelf = 14;
    // The door on the last screen's floor: its centre from the screen's centre, and its width.
    static constexpr float kDoorX = 450;
    static constexpr float kDoorWidth = 180;
    // It stands on the floor line, clear of the strip's band under it.
    static constexpr float kDoorBottom = kFloorLine, kDoorTop = kDoorBottom + 420;
    // The air a sticker on the floor keeps from the door.
    static constexpr float kDoorClearance = 10;
    // The corner the tidy-up button takes on a tall screen, from the screen's centre.
    static constexpr float kTidyLeft = 305, kTidyBottom = 545;

    struct Slot {
        engine::Vector2 centre;
        int screen = 0;
        int row = 0;  // 0: the floor
    };

    // The layout of count stickers (none for a count of 0 or less).
    static StickerRoomLayout For(int count);

    std::vector<Slot> slots;    // in the order of the stickers
    float side = kMaxSide;      // of every sticker
    int columns = 0, rows = 0;  // of a screen
    // The heights of the shelves' tops (rows above the floor), the same on every screen.
    std::vector<float> shelves;

private:
    // The layout on a grid made for spare places more on the fullest screen; clear tells whether every
    // screen left the places under its controls free.
    static StickerRoomLayout Grid(int count, int spare, bool& clear);

public:

    // How the room is seen on a screen whose canvas is that size (in the canvas's units). The largest
    // scale (canvas units a design unit, at most 1) fits the wall from the floor line up to the header's
    // lower edge (kHeaderBottom) between the header and the floor's band (at least kLowBand canvas units,
    // above the banner's place); the view is as wide as the canvas and
    // shows as many pages (screens) side by side as that scale shows in part, each of them whole: the
    // scale shrinks until they fit the width. Only where the room ends is there a margin beside them. The
    // view's bottom is the band's and the banner's below the floor line (a view at scale 1 is centred on
    // the screens, as on a tall screen), so the header's lower edge is at kHeaderBottom or above it.
    static constexpr float kHeaderBottom = 750;
    // The floor's band under the floor line on a tall screen, above the banner's place: the strip's and
    // the play button's; on a screen too low for the room at scale 1 it keeps at least kLowBand canvas
    // units (a child's button, and the strip's items, keep their size there).
    static constexpr float kBand = 260, kLowBand = 170;
    struct View {
        float scale = 1;
        engine::Vector2 size{kScreenWidth, kScreenHeight};  // design units
        float centreY = 0;                                   // of the view, from the screens' centre
        int pages = 1;                                       // whole screens in view
        float band = kBand;                                  // the floor's band, design units
    };
    static View ViewFor(engine::Vector2 canvas, float headerHeight, float bannerSpace, int screens);

    // The centre of a screen's wall.
    static float ScreenCentre(int screen) { return kScreenWidth * static_cast<float>(screen); }
    // The whole room: from the left edge of the first screen to the right edge of the last.
    static float RoomLeft() { return -kScreenWidth / 2; }
    static float RoomRight() { return kScreenWidth * (kScreens - 0.5f); }
};
