#pragma once
// The category cards of a mode's category screen: the game's six categories and, on the screens of the
// modes that play word packs, one card for each installed pack. The cards are laid out again when a
// pack is installed while the screen is open (or the packs of the last run finish loading after it
// opened), smaller when there are more of them, so that every card stays above the banner. The
// component's object is a panel fitted to the safe area; the cards share the room its insets leave, and
// are laid out again when the insets change.
#include <string>

#include "engine/Component.h"

class CategoryCards : public engine::Component {
public:
    int family = 0;
    // The mode's level choice, which a category card opens.
    std::string levelScreen;
    // Whether the mode plays word packs.
    bool showsPacks = false;

    // Makes the cards anew.
    void Rebuild();
    // The height of a card when there are `cards` of them and the safe area takes `insets` design units
    // of the screen's height (top and bottom together).
    static float CardHeight(int cards, float insets = 0);

protected:
    void Update() override;

private:
    int builtRevision_ = -1;
    float builtInsets_ = 0;
};
