#pragma once
// The kinds of component that take part in the scene walk (drawing and pointer raycasts). The core knows
// none of them: a kind registers itself from the constructor of the component class it describes, so it is
// known before any component of that class can be met, whichever libraries the program links.
//
// A kind plays one or more roles:
//   root      it draws on its own in the frame: an item (a line, a particle burst) outside any group, or a
//             group (a canvas) that draws the objects below it in hierarchy order
//   modifier  it changes the state its object and everything below are drawn with (a fade, a pressed look)
//   drawer    it appends its draw commands when its object is visited
// A component class should match at most one kind per role; when several match, the first registered wins.
#include <cstddef>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Component;
struct DrawList;
struct WalkState;

struct DrawKind {
    enum class Root { None, Item, Group };

    const char* name = "";
    // Whether a component is of this kind (a type test; its result is kept per component class, by the
    // class's index).
    bool (*matches)(const Component& c) = nullptr;

    // --- root
    Root root = Root::None;
    // Its place in its pass (lower first; equal orders keep hierarchy order).
    int (*sortingOrder)(const Component& c) = nullptr;
    // Group: whether it is drawn after the camera's world. Items are drawn in the camera's world; a group
    // nested in another keeps its outer group's pass.
    bool (*overlay)(const Component& c) = nullptr;
    // Group nested in another group: whether it is a root of its own (and so left out of the outer walk).
    bool (*sortsOnItsOwn)(const Component& c) = nullptr;
    // Whether its objects are in world units seen through the main camera (nullptr: yes).
    bool (*inWorldUnits)(const Component& c) = nullptr;
    // Group: called when its walk begins, before the objects above it apply their modifiers.
    void (*enter)(Component& c) = nullptr;
    // Group: called for each active object of its walk before the object is visited (its layout); returns
    // false for an object left to a root of its own (the object and its subtree are skipped).
    bool (*prepare)(Component& group, GameObject* g) = nullptr;

    // --- modifier (enabled components only). pressLook is false for the objects above a root.
    void (*modify)(Component& c, WalkState& s, bool pressLook) = nullptr;

    // --- drawer (enabled components only)
    void (*draw)(const Component& c, DrawList& list, const WalkState& s) = nullptr;

    // The type test for the component class T (and the classes made from it).
    template <class T>
    static bool Is(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
};

class DrawRegistry {
public:
    // Adds a kind (once; later calls with the same kind do nothing). The kind must outlive the program's
    // walks: a constant of static storage. Main thread only, like every component.
    static void Add(const DrawKind& kind);

    // The kinds a component is, by role (nullptr when it plays no such role).
    struct Kinds {
        const DrawKind* root = nullptr;
        const DrawKind* modifier = nullptr;
        const DrawKind* drawer = nullptr;
    };
    static Kinds Of(const Component* c);
    // The same for component i of an object, by its class (the component is read only the first time its
    // class is met).
    static Kinds At(const GameObject* g, size_t i) {
        const size_t cls = static_cast<size_t>(g->ComponentClasses()[i]);
        if (known_ && cls < known_->size() && (*known_)[cls].known) return (*known_)[cls].kinds;
        return Learn(g->Components()[i].get(), cls);
    }

private:
    // What each component class met so far is, by its class index (ComponentClass); forgotten when a kind
    // is added. Made on first use and never destroyed: walks may run while the program's statics go.
    struct Known {
        Kinds kinds;
        bool known = false;
    };
    static inline std::vector<Known>* known_ = nullptr;
    static Kinds Learn(const Component* c, size_t cls);
};

}  // namespace engine
