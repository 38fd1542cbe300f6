#include "puzzle/BoardScreenShape.h"

#include <algorithm>

#include "appflow/RoadKit.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "puzzle/BoardCameraFit.h"

using namespace engine;

namespace {

constexpr float kHeaderHeight = road::kHeaderHeight;
// Portrait: the word list stands on the bottom of the safe area (picture cards above the banner's strip)
// and the board's band starts at its top.
constexpr float kListBottom = 40, kBandBottom = 610;
// The board's panel reaches 12 units past the tiles on each side.
constexpr float kPanelBorder = 24;
// Landscape: around the board and the list, and between them.
constexpr float kMargin = 20, kGap = 40;
// The little ones' picture pop-up on the design (side, centre) and "Well done!" above it (half its height,
// the gap between them).
constexpr float kPopupSide = 760, kPopupY = 80, kWellDoneHalf = 140, kWellDoneGap = 20;

float listWidth(int columns) {
    return static_cast<float>(columns) * kWordCardPitchX - (kWordCardPitchX - kWordCardWidth);
}
float listHeight(int rows) {
    return kWordListTop + static_cast<float>(rows) * kWordCardPitchY - (kWordCardPitchY - kWordCardHeight);
}

}  // namespace

Vector2 WordCardPosition(int i, int columns) {
    const int c = std::max(columns, 1);
    const int r = i / c, col = i % c;
    return {static_cast<float>(col) * kWordCardPitchX, -kWordListTop - static_cast<float>(r) * kWordCardPitchY};
}

BoardScreenShape ShapeBoardScreen(const BoardScreenSpace& space, bool pictureCards, int wordCards) {
    BoardScreenShape s;
    const float w = space.safe.width, h = space.safe.height;
    s.landscape = space.canvas.x > space.canvas.y;
    // The header hangs from the top of the safe area, across the whole canvas (past side bars).
    s.header = {-space.safe.x, h - kHeaderHeight, space.canvas.x, kHeaderHeight};

    if (!s.landscape) {
        const float listW = listWidth(3);
        s.columns = 3;
        s.list = pictureCards ? Rect{(w - listW) / 2, road::kBannerSpace, listW, kBandBottom - road::kBannerSpace}
                              : Rect{(w - listW) / 2, kListBottom, listW, kBandBottom - kListBottom};
        const float band = h - kHeaderHeight - kBandBottom;
        const float side = std::max(0.f, std::min(w - 16, band - 36));
        s.frame = {(w - side) / 2, kBandBottom + (band - side) / 2, side, side};
    } else {
        const float bottom = road::kBannerSpace, top = h - kHeaderHeight;
        const float room = std::max(0.f, top - bottom - 2 * kMargin);
        float side = 0, listW = 0, listH = 0;
        if (pictureCards) {
            side = std::min(room, 0.55f * (w - kGap - 2 * kMargin));
            listW = w - 2 * kMargin - kGap - side;
            listH = side;
        } else {
            // The number of columns that leaves the largest board (on a tie, more columns); three when no
            // number of rows fits the height.
            const int n = std::max(wordCards, 1);
            s.columns = 0;
            for (int columns = 3; columns >= 1; --columns) {
                const int rows = (n + columns - 1) / columns;
                const float lw = listWidth(columns), lh = listHeight(rows);
                const float fits = std::min(room, w - lw - kGap - 2 * kMargin);
                if (lh > room || (s.columns != 0 && fits <= side)) continue;
                side = fits;
                listW = lw;
                listH = lh;
                s.columns = columns;
            }
            if (s.columns == 0) {
                s.columns = 3;
                listW = listWidth(3);
                listH = listHeight((n + 2) / 3);
                side = std::min(room, w - listW - kGap - 2 * kMargin);
            }
        }
        side = std::max(0.f, side);
        const float x0 = (w - side - kGap - listW) / 2;
        s.frame = {x0, bottom + kMargin + (room - side) / 2, side, side};
        s.list = {x0 + side + kGap, s.frame.yMax() - listH, listW, listH};
    }

    // The pop-up and "Well done!" above it, as on the design while the canvas is tall enough; on a lower
    // one the card shrinks and both move down, "Well done!" still clear of the picture.
    const float half = space.canvas.y / 2;
    if (kWellDoneGap + kPopupY + kPopupSide / 2 + kWellDoneGap + 2 * kWellDoneHalf <= half) {
        s.popupSide = kPopupSide;
        s.popupY = kPopupY;
    } else {
        // Above the banner's strip, "Well done!" 30 units under the top.
        const float below = road::kBannerSpace + 10;
        s.popupSide =
            std::clamp(space.canvas.y - below - 30 - kWellDoneGap - 2 * kWellDoneHalf, 200.f, kPopupSide);
        s.popupY = -half + below + s.popupSide / 2;
    }
    s.wellDoneY = s.popupY + s.popupSide / 2 + kWellDoneGap + kWellDoneHalf;
    return s;
}

BoardScreenSpace BoardScreenSpaceNow(Vector2 reference) {
    BoardScreenSpace space;
    const Vector2Int screen{Screen::Width(), Screen::Height()};
    space.canvas = Canvas::SizeFor(reference, screen);
    if (screen.x <= 0 || screen.y <= 0) {
        space.safe = {0, 0, space.canvas.x, space.canvas.y};
        return space;
    }
    // The canvas is centred on the screen, scale pixels a unit.
    const float scale = std::min(screen.x / space.canvas.x, screen.y / space.canvas.y);
    const float ox = (screen.x - space.canvas.x * scale) / 2, oy = (screen.y - space.canvas.y * scale) / 2;
    Rect safe = Screen::SafeArea();
    if (!(safe.width > 0) || !(safe.height > 0)) safe = {0, 0, float(screen.x), float(screen.y)};
    const float x0 = std::clamp((safe.x - ox) / scale, 0.f, space.canvas.x);
    const float y0 = std::clamp((safe.y - oy) / scale, 0.f, space.canvas.y);
    const float x1 = std::clamp((safe.xMax() - ox) / scale, x0, space.canvas.x);
    const float y1 = std::clamp((safe.yMax() - oy) / scale, y0, space.canvas.y);
    space.safe = {x0, y0, x1 - x0, y1 - y0};
    return space;
}

void BoardScreenLayout::AddPopupPart(RectTransform* part) {
    if (part) popupParts_.push_back({part, part->anchoredPosition, part->sizeDelta});
}

void BoardScreenLayout::Apply() {
    shape_ = ShapeBoardScreen(BoardScreenSpaceNow(), pictureCards, static_cast<int>(wordCards.size()));
    const BoardScreenShape& s = shape_;
    auto place = [](RectTransform* rt, const Rect& r) {
        if (rt) rt->Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    };
    place(header.Get(), s.header);
    place(frame.Get(), s.frame);
    place(list.Get(), s.list);
    for (size_t i = 0; i < wordCards.size(); ++i)
        if (RectTransform* card = wordCards[i].Get())
            card->Place({0, 1}, WordCardPosition(static_cast<int>(i), s.columns), {kWordCardWidth, kWordCardHeight});
    if (RectTransform* card = popupCard.Get()) card->Place({0.5f, 0.5f}, {0, s.popupY}, {s.popupSide, s.popupSide});
    const float k = s.popupSide / kPopupSide;
    for (const PopupPart& part : popupParts_)
        if (RectTransform* rt = part.rect.Get()) {
            rt->anchoredPosition = part.position * k;
            rt->sizeDelta = part.size * k;
        }
    if (RectTransform* banner = wellDone.Get()) banner->anchoredPosition = {0, s.wellDoneY};
    if (BoardCameraFit* fit = cameraFit.Get()) fit->Fit();
}
