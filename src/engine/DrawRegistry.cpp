#include "engine/DrawRegistry.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::vector<const DrawKind*>& kinds() {
    static std::vector<const DrawKind*> all;
    return all;
}

// Bumped by every new kind, so that classes looked up before it are looked up again.
unsigned generation = 0;

// What each component class met so far is. A handful of classes: a short list searched from the front
// beats a hash map.
struct KnownClasses {
    unsigned generation = 0;
    std::vector<const std::type_info*> types;
    std::vector<DrawRegistry::Kinds> kinds;
};
thread_local KnownClasses known;

}  // namespace

void DrawRegistry::Add(const DrawKind& kind) {
    if (!kind.matches) {
        Debug::LogError(std::string("A draw kind with no type test was left out: ") + kind.name);
        return;
    }
    auto& all = kinds();
    if (std::find(all.begin(), all.end(), &kind) != all.end()) return;
    all.push_back(&kind);
    ++generation;
}

DrawRegistry::Kinds DrawRegistry::Of(const Component* c) {
    KnownClasses& k = known;
    if (k.generation != generation) {
        k.types.clear();
        k.kinds.clear();
        k.generation = generation;
    }
    const std::type_info* t = &typeid(*c);
    for (size_t i = 0; i < k.types.size(); ++i)
        if (k.types[i] == t) return k.kinds[i];
    Kinds found;
    for (const DrawKind* kind : kinds()) {
        if (!kind->matches(*c)) continue;
        if (!found.root && kind->root != DrawKind::Root::None) found.root = kind;
        if (!found.modifier && kind->modify) found.modifier = kind;
        if (!found.drawer && kind->draw) found.drawer = kind;
    }
    k.types.push_back(t);
    k.kinds.push_back(found);
    return found;
}

}  // namespace engine
