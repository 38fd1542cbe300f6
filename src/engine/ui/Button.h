#pragma once
// A control that calls its onClick listeners when pressed and released on it. When the object has an
// Animator with a tween for clickTrigger ("tapped", e.g. a 200 ms pop), a click sets that trigger.
#include <string>

#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    std::unique_ptr<Component> Clone() const override;

    Signal<> onClick;
    std::string clickTrigger = "tapped";

    // A click from code: calls the listeners when the button is interactable and active.
    void Click();

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
