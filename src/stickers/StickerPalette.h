#pragma once
// The sticker room's palette strip: the stickers not yet placed, side by side along the bottom of the
// view, scrolled sideways with a finger (an IEPalette). A sticker let go over the shown strip goes in at the
// place where it was let go; a press on one in the strip takes it out, under the finger, as the room's
// own sticker again, to be put down anywhere. The shown strip and the show/hide button stay clear of the
// bottom of the screen's safe area (the bottom of the safe panel they follow); the hidden strip lies
// below the whole view, unsafe border and all, with only its button above the border.
//
// The strip holds stand-ins: copies of the stickers (RoomSticker::original), which belong to no system as
// the palette's items do; the stickers themselves wait, inactive, until they are taken out.
#include <vector>

#include "engine/Object.h"
#include "interaction/core/IEPalette.h"

namespace engine {
class GameObject;
}
class RoomSticker;

class StickerPalette : public IEPalette {
public:
    // The side of a sticker in the strip (world units): a part of the strip's height.
    float itemSide = 1.05f;
    static constexpr float ITEM_SHARE = 0.78f;

    // The screen-space panel fitted to the safe area; the strip's lowest place follows its bottom edge.
    engine::Ref<engine::GameObject> safePanel;
    // Shown on the strip while it holds no sticker ("All your stickers are out!").
    engine::Ref<engine::GameObject> emptyLine;
    // Where the show/hide button rides on the strip, from the strip's centre (world units), while the
    // strip is hidden; FitToView puts it buttonFromLeft from the view's left edge (or further, for its size).
    engine::Vector2 buttonOffset;
    float buttonFromLeft = 0.91f;
    // The smallest side of the button on the screen's canvas (design units).
    static constexpr float kButtonTarget = 150;
    // The strip's shown and hidden heights, from the bottom of the view to the strip's centre, before the
    // safe area's inset (world units; the palette's positions are these plus the view's bottom).
    float shownLift = 1, hiddenLift = -1;

    StickerPalette() = default;

    void Init() override;
    void IUpdate() override;
    IObject* OnPointerDown(engine::Vector2 worldPoint, int pointerId) override;
    bool OnHandleInteractee(IObject* interactee) override;

    // Puts a sticker into the strip at the end (or at the place matching its world x with atDrop), and
    // hides the sticker itself.
    void PutIn(RoomSticker* sticker, bool atDrop);
    // Takes a sticker out of the strip, leaving it inactive where it was kept; false when it is not there.
    bool TakeOut(RoomSticker* sticker);
    // The stickers in the strip, left to right.
    std::vector<RoomSticker*> Stickers() const;
    // The stand-in under a world point, or nullptr.
    RoomSticker* ItemAt(engine::Vector2 worldPoint) const;
    // Lays the strip out for a view that wide (world units) whose room is seen at that scale (canvas units
    // a design unit): the strip spans the view, its button at the view's left keeps a child's size.
    // band: the strip's height, from bannerLift above the view's bottom (all world units). The button
    // sits at the middle of the shown strip, shown or hidden.
    void FitToView(float viewWidth, float scale, float band, float bannerLift);
    // Puts the show/hide button at its place in the view, wherever the strip is on its way (the open room
    // calls it once the strip has moved in the frame).
    void PlaceButton();
    // How far the strip is on its way from its hidden place (0) to its shown one (1).
    float ShownFraction() const;

private:
    // Lays the strip out again once a stand-in taken out has gone.
    void CloseGap();
    // The safe area's inset at the bottom of the view (world units).
    float BottomInset() const;
    void FitToSafeArea();

    bool gapPending_ = false;
    float inset_ = -1;
};
