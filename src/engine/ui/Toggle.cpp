/*
 * Keeps the checkmark's visibility equal to isOn. Both setters sync it at once, and LateUpdate
 * syncs it again, which catches code that wrote the field directly.
 */
#include "engine/ui/Toggle.h"

#include "engine/GameObject.h"
#include "engine/ObjectPath.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::unique_ptr<Component> Toggle::Clone() const {
    auto copy = std::make_unique<Toggle>(*this);
    copy->RebaseReferencesFrom(*this);
    // The path is taken from the original's object; Awake later resolves it against the copy's own
    // object.
    copy->graphicPath_ = ObjectPath::Of(gameObject, graphic);
    return copy;
}

void Toggle::Awake() {
    Selectable::Awake();
    ObjectPath::Resolve(gameObject, graphicPath_, graphic);
    SyncGraphic();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    SyncGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // The value and the checkmark change before the listeners run, so a listener reading isOn sees
    // the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    SyncGraphic();
}

void Toggle::SyncGraphic() {
    Graphic* g = graphic.Get();
    if (!g || g == TargetGraphic()) return;
    // The checkmark's own object shows and hides, unless it is this toggle's object.
    if (g->gameObject != gameObject) {
        if (g->gameObject->ActiveSelf() != isOn) g->gameObject->SetActive(isOn);
    } else if (g->Enabled() != isOn) {
        // Only the component is switched: deactivating the shared object would take the toggle
        // down with it.
        g->SetEnabled(isOn);
    }
}

}  // namespace engine
