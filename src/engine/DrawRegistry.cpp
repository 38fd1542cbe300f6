#include "engine/DrawRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::vector<const DrawKind*>& kinds() {
    static std::vector<const DrawKind*> all;
    return all;
}

// Bumped by every new kind, so that classes looked up before it are looked up again.
unsigned generation = 0;

// What each component class met so far is, by its class index (ComponentClass). Made on first use and
// never destroyed: walks may run while the program's statics go.
struct KnownClasses {
    unsigned generation = 0;
    std::vector<DrawRegistry::Kinds> kinds;
    std::vector<char> known;
};
KnownClasses* known = nullptr;

DrawRegistry::Kinds learn(const Component* c, size_t cls) {
    DrawRegistry::Kinds found;
    for (const DrawKind* kind : kinds()) {
        if (!kind->matches(*c)) continue;
        if (!found.root && kind->root != DrawKind::Root::None) found.root = kind;
        if (!found.modifier && kind->modify) found.modifier = kind;
        if (!found.drawer && kind->draw) found.drawer = kind;
    }
    if (!known) known = new KnownClasses;
    if (cls >= known->known.size()) {
        known->known.resize(cls + 1, 0);
        known->kinds.resize(cls + 1);
    }
    known->known[cls] = 1;
    known->kinds[cls] = found;
    return found;
}

// The kinds of a class when they are known under the kinds registered now.
const DrawRegistry::Kinds* lookUp(size_t cls) {
    if (!known) return nullptr;
    if (known->generation != generation) {
        known->kinds.clear();
        known->known.clear();
        known->generation = generation;
    }
    return cls < known->known.size() && known->known[cls] ? &known->kinds[cls] : nullptr;
}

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
    const size_t cls = static_cast<size_t>(c->ClassIndex());
    if (const Kinds* k = lookUp(cls)) return *k;
    return learn(c, cls);
}

DrawRegistry::Kinds DrawRegistry::At(const GameObject* g, size_t i) {
    const size_t cls = static_cast<size_t>(g->ComponentClasses()[i]);
    if (const Kinds* k = lookUp(cls)) return *k;
    return learn(g->Components()[i].get(), cls);
}

}  // namespace engine
