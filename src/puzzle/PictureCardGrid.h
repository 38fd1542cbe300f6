#pragma once
// The picture cards of a picture-clue screen, laid out for the puzzle: the cards that show a picture (or a
// caption) in the fewest rows that give them the largest squares the area allows (up to maxSide), each row
// centred, the first row at the top of the area, and again when the area changes (the screen turned). The
// picture fills most of its card, centred in it.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class HolderCard;

struct CardGrid {
    int columns = 0, rows = 0;
    float side = 0;  // of a cell
};

class PictureCardGrid : public engine::Component {
public:
    ENGINE_CLONEABLE(PictureCardGrid)
    // The cards in the order of the words, each a child of this object.
    std::vector<engine::Ref<HolderCard>> cards;
    float maxSide = 330;
    float gap = 16;              // between cards
    float pictureShare = 0.84f;  // of a card's side

    // The grid for count cards in an area.
    static CardGrid GridFor(int count, engine::Vector2 area, float maxSide);

protected:
    void LateUpdate() override;

private:
    // The number of cards and the size of the area the layout is for (the area changes with the screen's shape).
    int laidOut_ = -1;
    engine::Vector2 laidOutIn_;
};
