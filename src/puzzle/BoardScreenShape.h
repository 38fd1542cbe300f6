#pragma once
// Where the pieces of a word-search screen go on a screen of any shape, and the component that puts them
// there when the screen opens and again whenever the screen's shape changes (a window resized, a tablet
// turned). Only rectangles move: the board keeps its place in the world (its tiles, lines and traces stay
// where they are) and its camera shows it in the frame given here, so that everything the child has done
// stays as it is, a finger held on the board included.
//
// Portrait: the header across the top, the word list (or the picture cards) along the bottom, the board
// in the band between them, as large as the band and the width allow (the 1080 x 1920 design's board on
// a 1080 x 1920 canvas). Landscape: the header across the top; below it the board on the left and the
// word list (or the picture cards) on its right, the pair centred, both clear of the banner's strip at the
// bottom. The word cards go in the number of columns that leaves the largest board.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine
class BoardCameraFit;

struct BoardScreenShape {
    bool landscape = false;
    // In the safe area's units, from its lower left corner.
    engine::Rect header;  // the band in the mode's colour (across the canvas, past side bars)
    engine::Rect frame;   // the board with its panel, square
    engine::Rect list;    // the word cards, or the area the picture cards share
    int columns = 3;      // of word cards
    // The little ones' picture pop-up and "Well done!" above it, in the canvas's units from its centre.
    float popupSide = 760, popupY = 80, wellDoneY = 620;
};

struct BoardScreenSpace {
    engine::Vector2 canvas{1080, 1920};    // Canvas::Size()
    engine::Rect safe{0, 0, 1080, 1920};   // the safe area in the canvas's units, from its lower left
};

// The shape of a board screen listing wordCards word cards, or picture cards.
BoardScreenShape ShapeBoardScreen(const BoardScreenSpace& space, bool pictureCards, int wordCards);
// The space of a screen-space canvas of the given reference on the current screen and its safe area.
BoardScreenSpace BoardScreenSpaceNow(engine::Vector2 reference = {1080, 1920});

// The word cards' grid: card i's place in the list, from its top left.
inline constexpr float kWordCardWidth = 340, kWordCardHeight = 150;
inline constexpr float kWordCardPitchX = 350, kWordCardPitchY = 170, kWordListTop = 10;
engine::Vector2 WordCardPosition(int i, int columns);

class BoardScreenLayout : public engine::Component {
public:
    ENGINE_CLONEABLE(BoardScreenLayout)
    bool pictureCards = false;
    engine::Ref<engine::RectTransform> header, frame, list;
    std::vector<engine::Ref<engine::RectTransform>> wordCards;
    engine::Ref<engine::RectTransform> popupCard, wellDone;
    // A piece of the pop-up's card, placed as on the design's card: it keeps its place and size in
    // proportion when the card is made smaller.
    void AddPopupPart(engine::RectTransform* part);
    engine::Ref<BoardCameraFit> cameraFit;

    // Lays the screen out for the current screen (and fits the board's camera to it).
    void Apply();
    const BoardScreenShape& Shape() const { return shape_; }

private:
    struct PopupPart {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 position, size;
    };
    std::vector<PopupPart> popupParts_;
    BoardScreenShape shape_;
};
