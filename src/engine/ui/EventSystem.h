#pragma once
// Routes pointer presses to the UI. Each frame (run by the canvases; a scene needs nothing but a Canvas)
// every press goes to the top-most raycast target under it: the nearest Selectable on it or above it gets
// OnPointerDown, and a release over the same Selectable clicks it. A press on a raycast target that
// belongs to no Selectable is swallowed, so a full-screen blocker blocks. Top-most follows the drawing
// order (see Canvas.h).
#include <vector>

#include "engine/Math.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Selectable;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vector2 screenPosition;
};

class EventSystem {
public:
    // The control that handles a press on an object: the first enabled Selectable on it or above it.
    static Selectable* HandlerOf(GameObject* g);
    // The raycast targets under a screen point, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
    // The same, over the canvases of at least that sortingOrder only (the others are not walked).
    static std::vector<RaycastResult> RaycastFrom(Vector2 screen, int minSortingOrder);
    // Whether a pointer (down, or released this frame) is over a raycast target. -1: the first pointer,
    // or the mouse position when none is down.
    static bool IsPointerOverUI(int pointerId = -1);
    static bool IsPointerOverUI(Vector2 screen);
    // Whether a screen point is over a raycast target of a canvas sorting at minSortingOrder or above:
    // for code that reads the pointer itself (a game board), whether something drawn over it (a popup,
    // a panel, a dialog) takes the point instead.
    static bool IsPointerOverUI(Vector2 screen, int minSortingOrder);

    // The focused control (an input field after a click), nullptr when none.
    static GameObject* CurrentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* obj);

    // Whether presses are routed (on by default). Off: the UI ignores pointers.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Routes this frame's pointer events; runs once a frame however often it is called. caller (a canvas)
    // ties the once-a-frame guard to an object of the running engine.
    static void Process(Component* caller = nullptr);
};

}  // namespace engine
