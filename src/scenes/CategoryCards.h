#pragma once
// The category cards of a mode's category screen: the game's six categories and, on the screens of the
// modes that play word packs, one card for each installed pack. The cards are laid out again when a
// pack is installed while the screen is open (or the packs of the last run finish loading after it
// opened), smaller when there are more of them, so that every card stays above the banner.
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
    // The height of a card when there are `cards` of them.
    static float CardHeight(int cards);

protected:
    void Update() override;

private:
    int builtRevision_ = -1;
};
