#include "appflow/CategoryAnimationScreen.h"

#include "engine/animation/Animator.h"

void CategoryAnimationScreen::Start() {
    for (auto& character : characters)
        if (character) character->SetTrigger("selectionScreen");
}
