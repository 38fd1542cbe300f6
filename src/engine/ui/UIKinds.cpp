/*
 * Works out a component's kinds by dynamic_cast once per class and by table lookup from then on.
 * Learn fills the table from whichever component of a class turns up first, so a class index must
 * stand for one concrete type.
 */
#include "engine/ui/UIKinds.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

unsigned UIKinds::Learn(const Component* c, size_t cls) {
    unsigned k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= kLayoutGroup;
    if (!byClass_) byClass_ = new std::vector<unsigned>;
    // Meeting class 7 first grows the table to 8 entries; the zeros mean not yet worked out.
    if (cls >= byClass_->size()) byClass_->resize(cls + 1, 0);
    (*byClass_)[cls] = k | kKnown;
    return k;
}

unsigned UIKinds::KindsOf(const Component* c) {
    const size_t cls = static_cast<size_t>(c->ClassIndex());
    // kKnown keeps the entry of a class with no UI kind nonzero, so it is not cast again.
    if (byClass_ && cls < byClass_->size())
        if (unsigned k = (*byClass_)[cls]) return k & ~kKnown;
    return Learn(c, cls);
}

Component* UIKinds::FindKind(const GameObject* g, unsigned kind) {
    if (!g) return nullptr;
    const size_t n = g->ComponentClasses().size();
    for (size_t i = 0; i < n; ++i)
        if (KindsAt(g, i) & kind) return g->Components()[i].get();
    return nullptr;
}

}  // namespace engine
