#pragma once
// What a component is to the UI code (a RectTransform, a canvas, a graphic, a layout group): worked out once
// per component class and kept by the class's index, for the lookups that run for every object of every walk.
#include <cstddef>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Component;

class UIKinds {
public:
    enum Kind : unsigned {
        kRectTransform = 1u << 0,
        kCanvas = 1u << 1,
        kGraphic = 1u << 2,
        kLayoutGroup = 1u << 3,
    };
    static unsigned KindsOf(const Component* c);
    // The same for component i of an object, by its class (the component is read only the first time its
    // class is met).
    static unsigned KindsAt(const GameObject* g, size_t i) {
        const size_t cls = static_cast<size_t>(g->ComponentClasses()[i]);
        if (byClass_ && cls < byClass_->size())
            if (unsigned k = (*byClass_)[cls]) return k & ~kKnown;
        return Learn(g->Components()[i].get(), cls);
    }
    // The first component of a kind on an object (enabled or not), cast by the caller.
    static Component* FindKind(const GameObject* g, unsigned kind);
    template <class T>
    static T* Find(const GameObject* g, unsigned kind) {
        return static_cast<T*>(FindKind(g, kind));
    }

private:
    // By class index; an entry with kKnown set has been worked out. Made on first use, never destroyed.
    static constexpr unsigned kKnown = 1u << 31;
    static inline std::vector<unsigned>* byClass_ = nullptr;
    static unsigned Learn(const Component* c, size_t cls);
};

}  // namespace engine
