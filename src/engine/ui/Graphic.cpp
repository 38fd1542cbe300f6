/*
 * Connects UI graphics to the shared drawing walk: constructing one registers a draw kind whose
 * function works out the screen rectangle, angle and scale, then leaves the actual command to the
 * subclass's Emit. Both drawing and Raycast depend on a RectTransform on the same object, which
 * Awake ensures.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/DrawRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneWalker.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

// The screen rectangle (unrotated, about its centre) and angle of a local rectangle of a transform.
void screenQuad(const Transform& t, const Rect& local, const WalkState& s, Rect& rect, float& rotation) {
    Vector2 a = s.ToScreenVisual(t.TransformPoint({local.xMin(), local.yMin(), 0}));
    Vector2 b = s.ToScreenVisual(t.TransformPoint({local.xMax(), local.yMin(), 0}));
    Vector2 d = s.ToScreenVisual(t.TransformPoint({local.xMin(), local.yMax(), 0}));
    Vector2 centre = (b + d) * 0.5f;
    // Edge lengths keep the size independent of rotation; the rectangle is then placed unrotated
    // about the centre.
    float w = (b - a).Magnitude(), h = (d - a).Magnitude();
    rect = {centre.x - w / 2, centre.y - h / 2, w, h};
    rotation = 0;
    Vector2 x = b - a;
    // Tilts below a ten-thousandth of the width count as none: at 200 pixels wide, the edge must
    // rise more than 0.02 pixels.
    if (w > 0 && std::abs(x.y) > 1e-4f * w) rotation = std::atan2(x.y, x.x) * 180.f / 3.14159265358979f;
}

// A graphic draws only in a canvas's walk, in its RectTransform's rectangle.
void drawGraphic(const Component& c, DrawList& list, const WalkState& s) {
    if (!s.group) return;
    GameObject* g = c.gameObject;
    auto* rt = UIKinds::Find<RectTransform>(g, UIKinds::kRectTransform);
    // Fully faded graphics add no command at all.
    if (!rt || s.alpha <= 0) return;
    Rect rect;
    float rotation;
    screenQuad(*g->transform, rt->LocalRect(), s, rect, rotation);
    static_cast<const Graphic&>(c).Emit(list, rect, rotation, s.alpha,
                                        SceneWalker::PixelScale(*g->transform, s));
}

const DrawKind kGraphicKind{
    .name = "Graphic",
    .matches = DrawKind::Is<Graphic>,
    .draw = drawGraphic,
};

}  // namespace

Graphic::Graphic() {
    DrawRegistry::Add(kGraphicKind);
}

void Graphic::Awake() { RectTransform::Ensure(gameObject); }

RectTransform* Graphic::GetRectTransform() const { return gameObject ? gameObject->GetComponent<RectTransform>() : nullptr; }

Canvas* Graphic::GetCanvas() const { return gameObject ? gameObject->GetComponentInParent<Canvas>() : nullptr; }

// Tests this graphic alone: canvas groups and anything drawn above it are not considered, unlike
// in EventSystem::RaycastAll.
bool Graphic::Raycast(Vector2 screen) {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    auto* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
