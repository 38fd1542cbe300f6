#pragma once
// Base of the controls a pointer works (Button, Toggle, InputField): interactable, the pressed look
// (a slight scale-down and darkening while held) and the disabled look, and the pointer calls the
// EventSystem makes.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where the press began
};

class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic tinted for the pressed and disabled looks; the Graphic on this object when empty.
    Ref<Graphic> targetGraphic;
    float pressedScale = 0.94f;
    Color pressedTint{0.85f, 0.85f, 0.85f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // The visual scale of the pressed look (1 when not pressed), applied about the rectangle's centre.
    float VisualScale() const;

    Graphic* TargetGraphic() const;

    // Called by the EventSystem.
    virtual void OnPointerDown(const PointerEventData& e);
    virtual void OnPointerUp(const PointerEventData& e);
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

protected:
    Selectable();
    Selectable(const Selectable&) = default;
    void LateUpdate() override;
    void OnDisable() override;
    // For Clone: keeps references into the copied subtree pointing into the copy.
    void RebaseReferencesFrom(const Selectable& original);
    void Awake() override;

    bool pressed_ = false;
    std::optional<std::vector<int>> targetPath_;  // targetGraphic's place below this object, in a fresh copy
};

}  // namespace engine
