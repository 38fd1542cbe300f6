#pragma once
// Lays out the children in a column, top to bottom (the horizontal group's rules along the other axis).
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalLayoutGroup {
public:
    ENGINE_CLONEABLE(VerticalLayoutGroup)
    VerticalLayoutGroup() { vertical_ = true; }
};

}  // namespace engine
