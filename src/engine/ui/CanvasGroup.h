#pragma once
// Fades a UI subtree (alpha multiplies down the tree), and can make it non-interactable or let pointer
// presses pass through it.
#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    ENGINE_CLONEABLE(CanvasGroup)
    CanvasGroup();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
