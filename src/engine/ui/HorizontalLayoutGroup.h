#pragma once
// Lays out the children in a row (left to right), spacing apart, aligned by childAlignment. With
// childControlWidth/Height the group sets their sizes (their preferred size, or with childForceExpand the
// share of the free space); otherwise it keeps their sizes.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    ENGINE_CLONEABLE(HorizontalLayoutGroup)
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;

protected:
    bool vertical_ = false;
};

}  // namespace engine
