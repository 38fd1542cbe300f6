/*
 * Narrows the clip of a scene walk to a masked object's screen rectangle. The constructor adds a
 * draw kind to DrawRegistry, which matches RectMask2D components and names applyMask as its modify
 * step. That step works on the walk state it is handed, and an object with no RectTransform leaves
 * the clip unchanged.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/DrawRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneWalker.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

// The object's rectangle on the screen (the box around it, should it be turned) narrows the clip.
void applyMask(Component& c, WalkState& s, bool /*pressLook*/) {
    GameObject* g = c.gameObject;
    auto* rt = UIKinds::Find<RectTransform>(g, UIKinds::kRectTransform);
    if (!rt) return;
    const Rect local = rt->LocalRect();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first corner seeds the bounds. Taking min and max against the initial zeros would
    // stretch them to the origin: corners from x 200 to 500 would give 0 to 500.
    bool first = true;
    for (Vector2 corner : {Vector2{local.xMin(), local.yMin()}, Vector2{local.xMax(), local.yMin()},
                           Vector2{local.xMin(), local.yMax()}, Vector2{local.xMax(), local.yMax()}}) {
        const Vector2 p = s.ToScreenVisual(g->transform->TransformPoint({corner.x, corner.y, 0}));
        x0 = first ? p.x : std::min(x0, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        x1 = first ? p.x : std::max(x1, p.x);
        y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    s.ClipTo({x0, y0, x1 - x0, y1 - y0});
}

const DrawKind kRectMaskKind{
    .name = "RectMask2D",
    .matches = DrawKind::Is<RectMask2D>,
    .modify = applyMask,
};

}  // namespace

RectMask2D::RectMask2D() {
    DrawRegistry::Add(kRectMaskKind);
}

}  // namespace engine
