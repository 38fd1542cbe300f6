#include "engine/ui/UIKinds.h"

#include <typeinfo>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

unsigned UIKinds::KindsOf(const Component* c) {
    // A handful of component types: a short list searched from the front beats a hash map.
    struct Entry {
        const std::type_info* type;
        unsigned kinds;
    };
    thread_local std::vector<Entry> known;
    const std::type_info* t = &typeid(*c);
    for (const Entry& e : known)
        if (e.type == t) return e.kinds;
    unsigned k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= kLayoutGroup;
    known.push_back({t, k});
    return k;
}

Component* UIKinds::FindKind(const GameObject* g, unsigned kind) {
    if (!g) return nullptr;
    for (auto& c : g->Components())
        if (KindsOf(c.get()) & kind) return c.get();
    return nullptr;
}

}  // namespace engine
