#pragma once
// The mode choice's characters: each starts its "selectionScreen" animation before the first frame.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

class CategoryAnimationScreen : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> characters;
    // The mode buttons' objects (for the scene's own reference).
    engine::Ref<engine::GameObject> smallKid, bigkid, imageClue, generator;

protected:
    void Start() override;
};
