#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ObjectPath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() { ObjectPath::Resolve(gameObject, targetPath_, targetGraphic); }

void Selectable::RebaseReferencesFrom(const Selectable& original) {
    pressed_ = false;
    targetPath_ = ObjectPath::Of(original.gameObject, original.targetGraphic);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* g = gameObject; g; g = g->Parent()) {
        for (auto& c : g->Components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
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
        if (!IsInteractable())
            g->SetStateTint(disabledTint);
        else if (pressed_)
            g->SetStateTint(pressedTint);
        else
            g->SetStateTint(Color::White());
    }
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = TargetGraphic()) g->SetStateTint(Color::White());
}

}  // namespace engine
