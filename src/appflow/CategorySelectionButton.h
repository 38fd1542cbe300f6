#pragma once
// A mode button of the mode choice: a tap plays the selection sound and the button's press animation,
// and half a second later opens the mode's next screen through the navigation controller.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

class CategorySelectionButton : public engine::Component {
public:
    // The press animation: found before the first frame on the first child of the button's first child.
    engine::Ref<engine::Animator> _animator;
    // The character shown with the button.
    engine::Ref<engine::Animator> characterAnim;
    // The scene the button opens.
    std::string nextSceneName;

    static constexpr float kPressSeconds = 0.5f;

    void ButtonTapped();
    engine::Routine ButtonPressed();

protected:
    void Start() override;
};
