/*
 * Keeps the pressed flag of a pointer control and turns it into a look. Pointer calls set and
 * clear the flag, LateUpdate tints the target graphic from it, and the draw kind registered by the
 * constructor scales the drawing. Both looks ask IsInteractable first, so a control that is
 * blocked while held stops looking pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/DrawRegistry.h"
#include "engine/GameObject.h"
#include "engine/ObjectPath.h"
#include "engine/SceneWalker.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

// The pressed look: the control and everything below it scale down about its rectangle's centre.
void applyPressLook(Component& c, WalkState& s, bool pressLook) {
    if (!pressLook) return;
    float k = static_cast<const Selectable&>(c).VisualScale();
    if (k == 1) return;
    GameObject* g = c.gameObject;
    auto* rt = UIKinds::Find<RectTransform>(g, UIKinds::kRectTransform);
    Vector3 centreLocal{0, 0, 0};
    if (rt) centreLocal = rt->LocalRect().center();
    Vector2 centre = s.ToScreen(g->transform->TransformPoint(centreLocal));
    // Keeps the centre still under point * scale + offset. With a centre at 200, a scale of 1 and
    // k = 0.94 the offset grows by 12, and 200 * 0.94 + 12 is 200 again. The offset needs the old
    // scale, so it is changed first.
    s.visual.offset = s.visual.offset + centre * ((1 - k) * s.visual.scale);
    s.visual.scale *= k;
}

const DrawKind kSelectableKind{
    .name = "Selectable",
    .matches = DrawKind::Is<Selectable>,
    .modify = applyPressLook,
};

}  // namespace

Selectable::Selectable() {
    DrawRegistry::Add(kSelectableKind);
}

void Selectable::Awake() { ObjectPath::Resolve(gameObject, targetPath_, targetGraphic); }

// A copy takes pressed_ along, so it is cleared here. The target is noted as a path from the
// original, which Awake resolves from the copy's own object.
void Selectable::RebaseReferencesFrom(const Selectable& original) {
    pressed_ = false;
    targetPath_ = ObjectPath::Of(original.gameObject, original.targetGraphic);
}

// Goes from this object up to the root, passing over disabled groups. A group's own interactable
// is tested before ignoreParentGroups, so a group that ignores its parents can still block what is
// below it.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* g = gameObject; g; g = g->Parent()) {
        for (auto& c : g->Components()) {
            auto* group = ComponentClass::Cast<CanvasGroup>(c.get());
            if (!group || !group->Enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

float Selectable::VisualScale() const { return pressed_ && IsInteractable() ? pressedScale : 1.f; }

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject ? gameObject->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = true; }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::LateUpdate() {
    if (Graphic* g = TargetGraphic()) {
        // Worked out afresh on each call, so a change in a group above shows without any notice.
        // Disabled wins over pressed.
        if (!IsInteractable())
            g->SetStateTint(disabledTint);
        else if (pressed_)
            g->SetStateTint(pressedTint);
        else
            g->SetStateTint(Color::White());
    }
}

// Puts back the tint that LateUpdate set last, and drops the press so that the control doesn't
// come back held.
void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = TargetGraphic()) g->SetStateTint(Color::White());
}

}  // namespace engine
