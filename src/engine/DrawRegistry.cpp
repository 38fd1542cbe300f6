/*
 * Finds which registered draw kinds a component class matches, by role, and keeps the answer under
 * the class's index. Of reads the kept answer and turns to Learn only for a class not yet known.
 */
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

}  // namespace

DrawRegistry::Kinds DrawRegistry::Learn(const Component* c, size_t cls) {
    Kinds found;
    for (const DrawKind* kind : kinds()) {
        if (!kind->matches(*c)) continue;
        // Each role is filled separately, so one kind may take several, and an earlier kind is not
        // displaced by a later one.
        if (!found.root && kind->root != DrawKind::Root::None) found.root = kind;
        if (!found.modifier && kind->modify) found.modifier = kind;
        if (!found.drawer && kind->draw) found.drawer = kind;
    }
    if (!known_) known_ = new std::vector<Known>;
    // Classes skipped over stay unknown: class 6 in an empty table makes seven entries, six still
    // to be learned. A class that matches nothing is stored too, so it is not tested again.
    if (cls >= known_->size()) known_->resize(cls + 1);
    (*known_)[cls] = {found, true};
    return found;
}

void DrawRegistry::Add(const DrawKind& kind) {
    if (!kind.matches) {
        Debug::LogError(std::string("A draw kind with no type test was left out: ") + kind.name);
        return;
    }
    auto& all = kinds();
    if (std::find(all.begin(), all.end(), &kind) != all.end()) return;
    all.push_back(&kind);
    // Classes looked up before it are looked up again.
    if (known_) known_->clear();
}

DrawRegistry::Kinds DrawRegistry::Of(const Component* c) {
    const size_t cls = static_cast<size_t>(c->ClassIndex());
    if (known_ && cls < known_->size() && (*known_)[cls].known) return (*known_)[cls].kinds;
    return Learn(c, cls);
}

}  // namespace engine
