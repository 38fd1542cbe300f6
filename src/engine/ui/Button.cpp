#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

namespace engine {

std::unique_ptr<Component> Button::Clone() const {
    auto copy = std::make_unique<Button>(*this);
    copy->RebaseReferencesFrom(*this);
    return copy;
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!clickTrigger.empty())
        if (auto* anim = gameObject->GetComponent<Animator>(); anim && anim->HasTrigger(clickTrigger))
            anim->SetTrigger(clickTrigger);
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace engine
