#pragma once
// Clips a UI subtree to its object's rectangle: nothing below it is drawn outside the rectangle, and
// nothing there takes a pointer outside it. Masks nest (the part the rectangles share).
#include "engine/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    ENGINE_CLONEABLE(RectMask2D)
    RectMask2D();
};

}  // namespace engine
