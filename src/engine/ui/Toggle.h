#pragma once
// An on/off control: a click flips isOn and calls onValueChanged(isOn). The graphic (a checkmark) is shown
// while isOn.
#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    std::unique_ptr<Component> Clone() const override;

    bool isOn = false;  // setting the field directly does not call the listeners (use SetIsOn)
    Ref<Graphic> graphic;
    Signal<bool> onValueChanged;

    void SetIsOn(bool on);  // calls the listeners when it changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SyncGraphic();
    std::optional<std::vector<int>> graphicPath_;
};

}  // namespace engine
