#include "engine/ui/UIKinds.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// By class index; an entry with kKnown set has been worked out. Made on first use, never destroyed.
constexpr unsigned kKnown = 1u << 31;
std::vector<unsigned>* byClass = nullptr;

unsigned learn(const Component* c, size_t cls) {
    unsigned k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= UIKinds::kRectTransform;
    if (dynamic_cast<const Canvas*>(c)) k |= UIKinds::kCanvas;
    if (dynamic_cast<const Graphic*>(c)) k |= UIKinds::kGraphic;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= UIKinds::kLayoutGroup;
    if (!byClass) byClass = new std::vector<unsigned>;
    if (cls >= byClass->size()) byClass->resize(cls + 1, 0);
    (*byClass)[cls] = k | kKnown;
    return k;
}

inline unsigned known(size_t cls) {
    return byClass && cls < byClass->size() ? (*byClass)[cls] : 0;
}

}  // namespace

unsigned UIKinds::KindsOf(const Component* c) {
    const size_t cls = static_cast<size_t>(c->ClassIndex());
    if (unsigned k = known(cls)) return k & ~kKnown;
    return learn(c, cls);
}

unsigned UIKinds::KindsAt(const GameObject* g, size_t i) {
    const size_t cls = static_cast<size_t>(g->ComponentClasses()[i]);
    if (unsigned k = known(cls)) return k & ~kKnown;
    return learn(g->Components()[i].get(), cls);
}

Component* UIKinds::FindKind(const GameObject* g, unsigned kind) {
    if (!g) return nullptr;
    const size_t n = g->ComponentClasses().size();
    for (size_t i = 0; i < n; ++i)
        if (KindsAt(g, i) & kind) return g->Components()[i].get();
    return nullptr;
}

}  // namespace engine
