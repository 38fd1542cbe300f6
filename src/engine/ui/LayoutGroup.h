#pragma once
// Base of the layout groups: places the active child RectTransforms in this object's rectangle, less the
// padding, every time the layout is brought up to date. Children with a LayoutElement that ignoreLayout are
// left alone.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/backend/DrawList.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now (called by the layout pass of this object's RectTransform).
    virtual void SetLayout() = 0;
};

}  // namespace engine
