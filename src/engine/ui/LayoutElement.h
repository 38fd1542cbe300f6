#pragma once
// Overrides how a layout group treats a child: left out, or a preferred size.
#include "engine/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    ENGINE_CLONEABLE(LayoutElement)
    bool ignoreLayout = false;
    float preferredWidth = -1;  // -1: the child's current size
    float preferredHeight = -1;
    float flexibleWidth = 0;
    float flexibleHeight = 0;
};

}  // namespace engine
