#include "stickers/StickerRoomScroller.h"

#include <algorithm>

#include "interaction/systems/InteractiveSystem.h"

IObject* StickerRoomScroller::OnPointerDrag(engine::Vector2 worldPoint, int pointer) {
    // A drag of a finger the view never had while no finger holds it: handed over by a button.
    if (pointerId == EMPTY && pointer != EMPTY) OnPointerDown(worldPoint, pointer);
    return IOScrollingObject::OnPointerDrag(worldPoint, pointer);
}

void StickerRoomScroller::Init() {
    IOScrollingObject::Init();
    if (pages <= 0 || !(pageWidth > 0)) return;
    const float half = pageWidth * static_cast<float>(pages) / 2;
    SetSoftLimits(Left() + half, Right() - half);
}

void StickerRoomScroller::Halt() {
    if (InteractiveSystem* sys = iSystem.Get())
        targetPosition.x = std::clamp(sys->CameraPosition().x, LeftLimitSoft(), RightLimitSoft());
}
