#pragma once
// Where an object sits below another, as child indices: lets a copied control find, in the copy, the
// object its original referred to inside its own subtree.
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

class ObjectPath {
public:
    // The child indices from root down to target; nullopt when target is not root or below it.
    static std::optional<std::vector<int>> Below(const GameObject* root, const GameObject* target);
    // The object at a path below root; nullptr when the path leads nowhere.
    static GameObject* Follow(GameObject* root, const std::vector<int>& path);

    // For a component copied from original: when ref (of original) points into original's subtree, the path
    // to find the same place in the copy.
    template <class T>
    static std::optional<std::vector<int>> Of(const GameObject* originalRoot, const Ref<T>& ref) {
        T* t = ref.Get();
        if (!t || !originalRoot) return std::nullopt;
        return Below(originalRoot, t->gameObject);
    }
    // Resolves a path taken by Of into ref, in the copy.
    template <class T>
    static void Resolve(GameObject* copyRoot, std::optional<std::vector<int>>& path, Ref<T>& ref) {
        if (!path) return;
        GameObject* g = Follow(copyRoot, *path);
        ref = g ? g->GetComponent<T>() : nullptr;
        path.reset();
    }
};

}  // namespace engine
