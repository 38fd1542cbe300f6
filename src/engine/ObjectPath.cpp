/*
 * Climbs from the target to the root collecting sibling indices, and retraces such a path
 * downwards by child index.
 */
#include "engine/ObjectPath.h"

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

std::optional<std::vector<int>> ObjectPath::Below(const GameObject* root, const GameObject* target) {
    if (!root || !target) return std::nullopt;
    std::vector<int> path;
    // A target two levels down collects 0 then 2, reversed to {2, 0}. The root itself gives an
    // empty path, which Follow turns back into the root.
    for (const GameObject* g = target; g; g = g->Parent()) {
        if (g == root) {
            std::reverse(path.begin(), path.end());
            return path;
        }
        path.push_back(g->transform->GetSiblingIndex());
    }
    return std::nullopt;
}

GameObject* ObjectPath::Follow(GameObject* root, const std::vector<int>& path) {
    GameObject* g = root;
    for (int i : path) {
        if (!g || i < 0 || i >= g->transform->ChildCount()) return nullptr;
        g = g->transform->GetChild(i)->gameObject;
    }
    return g;
}

}  // namespace engine
