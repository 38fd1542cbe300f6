/*
 * Searches a scene hierarchy by name, depth first, by calling itself on each child in turn.
 */
#include "plugin/TransformExtension.h"

#include "engine/Transform.h"

namespace BrelkPlugin {

engine::Transform* TransformExtension::FindDeepChild(engine::Transform* aParent, const std::string& aName) {
    if (!aParent) return nullptr;
    if (engine::Transform* direct = aParent->Find(aName)) return direct;
    // A branch is searched to its end before the next one: a match four levels down the first
    // child beats one two levels down the second.
    for (engine::Transform* child : aParent->Children())
        if (engine::Transform* found = FindDeepChild(child, aName)) return found;
    return nullptr;
}

}  // namespace BrelkPlugin
