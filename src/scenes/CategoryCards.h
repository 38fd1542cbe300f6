#pragma once
// The category cards of a mode's category screen: the game's six categories and, on the screens of the
// modes that play word packs, one card for each installed pack. The cards are laid out again when a
// pack is installed while the screen is open (or the packs of the last run finish loading after it
// opened), smaller when there are more of them, so that every card stays above the banner. The
// component's object is a panel fitted to the safe area; the cards share the room its insets leave, and
// are laid out again when the insets change.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

class CategoryCards : public engine::Component {
public:
    int family = 0;
    // The mode's level choice, which a category card opens.
    std::string levelScreen;
    // Whether the mode plays word packs.
    bool showsPacks = false;

    // Makes the cards anew.
    void Rebuild();
    // The height of a card when there are `cards` of them in `columns` columns on a canvas `height` units
    // high, and the safe area takes `insets` units of it (top and bottom together).
    static float CardHeight(int cards, float insets = 0, int columns = 2, float height = 1920);
    // How many columns the cards take on a canvas of this size: two in portrait; in landscape as many as
    // make two rows (at least three), as far as the width allows.
    static int Columns(int cards, engine::Vector2 units);

protected:
    void Update() override;

private:
    int builtRevision_ = -1;
    float builtInsets_ = 0;
    engine::Vector2 builtUnits_{0, 0};
};
