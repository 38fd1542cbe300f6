#pragma once
// The two forms of a panel the plugin copies from a template (the parental gate, the feedback form, the
// privacy panel): its portrait form, and a landscape form for a screen not high enough for it (a wide card
// in two columns).
// Each entry names a descendant of the component's object by its path and gives its place in both forms;
// the component applies the form of the screen when the copy starts and again whenever the screen's shape
// changes, moving the panel's objects and nothing else, so what was typed in it stays. (Paths, not
// handles: a copy of a template finds its own objects.)
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace BrelkPlugin::UI {

class PanelForms : public engine::Component {
public:
    ENGINE_CLONEABLE(PanelForms)
    struct Place {
        engine::Vector2 anchor;  // anchor and pivot in the parent
        engine::Vector2 position;
        engine::Vector2 size;
    };
    struct Entry {
        std::string path;
        Place portrait, landscape;
    };
    std::vector<Entry> entries;

    // Adds an entry for the object at path placed as it is now, in both forms, and returns it to give its
    // landscape place.
    Entry& Add(const std::string& path);
    // Whether the screen takes the landscape form (wider than high).
    static bool Landscape();
    // Places the objects in the form of the screen now.
    void Apply();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector2Int seen_{0, 0};
};

}  // namespace BrelkPlugin::UI
