#pragma once
// Building blocks for code that builds a UI tree the way a scene file would: UI objects (a GameObject with
// a RectTransform), placed or stretched in their parent, and the Image and Text on them set up from a few
// parameters. What is not a parameter keeps the component's default; set it on the returned component.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/backend/DrawList.h"

namespace engine {

class Image;
class Text;

// How a label reads; the defaults are those of a new Text. Labels made with a style take no clicks.
struct TextStyle {
    float fontSize = 40;
    Color color = Color::FromHex(0x323232);
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    FontFace font = FontFace::Letters;
    bool richText = true;
    bool wrap = true;
    // Above 0: the text shrinks, down to this size, to fit its rectangle.
    float bestFitMinSize = 0;
};

class UiBuilder {
public:
    // A UI object under parent (a root object when parent is nullptr).
    static GameObject* Create(const std::string& name, GameObject* parent);
    // The same, placed: anchor and pivot at one point of the parent, a position from there, a size.
    static GameObject* Create(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                              Vector2 size);
    // The same, filling the parent.
    static GameObject* CreateStretched(const std::string& name, GameObject* parent);

    // A picture kept in its aspect or, with no sprite, a rectangle of the colour with rounded corners.
    // It takes clicks (and blocks those below it) only as a raycast target.
    static Image* AddImage(GameObject* g, const std::string& sprite, Color color = Color::White(),
                           float cornerRadius = 0, bool raycastTarget = false);
    static Text* AddText(GameObject* g, const std::string& text, const TextStyle& style);
};

}  // namespace engine
