#pragma once
// Keeps a panel component's references into its own panel pointing into a copy of the panel.
//
// A panel's template holds references to its own controls (its buttons, labels, fields). Copying the
// template copies those references too, still pointing into the template. A panel component lists its
// references in one function, `template <class F> void EachRef(F&& f)`, calling f on each Ref; its copy
// constructor calls Take (with the original), and its Awake calls Resolve, which points each reference
// that lay inside the original panel at the same place in the copy. References outside the panel are
// kept as they are.
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectPath.h"

namespace BrelkPlugin::UI {

class PanelCopy {
public:
    template <class C>
    void Take(const C& original) {
        paths_.clear();
        const engine::GameObject* root = original.gameObject;
        const_cast<C&>(original).EachRef(
            [&](auto& ref) { paths_.push_back(engine::ObjectPath::Of(root, ref)); });
        pending_ = root != nullptr;
    }
    template <class C>
    void Resolve(C& copy) {
        if (!pending_) return;
        pending_ = false;
        size_t i = 0;
        copy.EachRef([&](auto& ref) {
            if (i < paths_.size()) engine::ObjectPath::Resolve(copy.gameObject, paths_[i], ref);
            ++i;
        });
        paths_.clear();
    }

private:
    std::vector<std::optional<std::vector<int>>> paths_;
    bool pending_ = false;
};

}  // namespace BrelkPlugin::UI
