#pragma once
// The scroller of the sticker room: a horizontal IOScrollingObject that also takes up a finger handed
// over to it by a button the finger moved on (the play button declines drags), so that a swipe starting
// on the button scrolls the room as one starting on the floor does. The view takes the finger where it
// is when handed over, and follows it from there. A fling can be halted where the view is (a finger
// picking up a sticker stops the room under it).
#include "interaction/systems/IOScrollingObject.h"

//
// With pages set, the view holds that many whole pages of pageWidth (world units) and its margins: its soft
// limits put the first pages at the view's left at one end and the last ones at its right at the other,
// so that the view opens on a page boundary however wide it is.
class StickerRoomScroller : public IOScrollingObject {
public:
    int pages = 0;
    float pageWidth = 0;

    void Init() override;
    IObject* OnPointerDrag(engine::Vector2 worldPoint, int pointerId) override;
    // The view stops where it is: its target becomes the camera's place (inside the limits).
    void Halt();
};
