#include "engine/ui/CanvasGroup.h"

#include "engine/DrawRegistry.h"
#include "engine/SceneWalker.h"

namespace engine {
namespace {

// Alpha multiplies down the tree, and so do interaction and blocking, unless the group ignores its parents.
void applyGroup(Component& c, WalkState& s, bool /*pressLook*/) {
    const auto& group = static_cast<const CanvasGroup&>(c);
    if (group.ignoreParentGroups) {
        s.alpha = group.alpha;
        s.blocksRaycasts = group.blocksRaycasts;
        s.interactable = group.interactable;
    } else {
        s.alpha *= group.alpha;
        s.blocksRaycasts = s.blocksRaycasts && group.blocksRaycasts;
        s.interactable = s.interactable && group.interactable;
    }
}

const DrawKind kCanvasGroupKind{
    .name = "CanvasGroup",
    .matches = DrawKind::Is<CanvasGroup>,
    .modify = applyGroup,
};

}  // namespace

CanvasGroup::CanvasGroup() {
    DrawRegistry::Add(kCanvasGroupKind);
}

}  // namespace engine
