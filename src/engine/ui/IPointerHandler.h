#pragma once
// A component that takes pointers in the world: put it on an object that carries a BoxCollider2D (or on
// an object above one) and a Physics2DRaycaster delivers the presses on that collider, the drags of the
// pressing pointer and its release. Each call carries the pointer's screen position in pixels.
#include "engine/ui/Selectable.h"

namespace engine {

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*eventData*/) {}
    virtual void OnDrag(const PointerEventData& /*eventData*/) {}
    virtual void OnPointerUp(const PointerEventData& /*eventData*/) {}
};

}  // namespace engine
