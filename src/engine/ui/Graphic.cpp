#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(gameObject); }

RectTransform* Graphic::GetRectTransform() const { return gameObject ? gameObject->GetComponent<RectTransform>() : nullptr; }

Canvas* Graphic::GetCanvas() const { return gameObject ? gameObject->GetComponentInParent<Canvas>() : nullptr; }

bool Graphic::Raycast(Vector2 screen) {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    auto* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
