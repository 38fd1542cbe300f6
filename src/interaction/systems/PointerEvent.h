#pragma once
// One slot of the pointer router: the last event of a pointer and the object listening to it (none
// after its release).
#include <optional>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"

class IObject;

struct PointerEvent {
    std::optional<engine::PointerEventData> eventData;
    engine::Ref<IObject> iObject;
};
