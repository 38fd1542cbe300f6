#pragma once
// The walk shared by drawing and pointer raycasts: what draws on its own (the roots: groups such as canvases,
// and items such as lines outside any group) in drawing order, and each root's objects in hierarchy order
// with the state they are drawn with. What each component does in the walk comes from its kind
// (DrawRegistry); the walk itself knows no kind.
//
// Drawing order: the camera's world (items, and groups that are not overlays), then the overlays, each pass
// by sortingOrder; equal orders keep hierarchy order. Inside a group, objects in hierarchy order (later
// siblings on top), each object's components in their order.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class Transform;
struct DrawKind;

// A screen-space adjustment of a subtree (a pressed control's scale-down): p' = p * scale + offset.
struct ScreenAdjust {
    float scale = 1;
    Vector2 offset;
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
};

struct WalkState {
    Component* group = nullptr;  // the group being walked (nullptr for an item)
    Camera* camera = nullptr;    // set when the objects are in world units
    float alpha = 1;
    // For pointer raycasts through the same walk.
    bool blocksRaycasts = true;
    bool interactable = true;
    ScreenAdjust visual;
    // A mask above (RectMask2D): nothing of the subtree is drawn, or takes a pointer, outside clip (screen
    // pixels).
    bool clipped = false;
    Rect clip;
    // Narrows the clip to a screen rectangle (the part it shares with the clip so far).
    void ClipTo(const Rect& screen);

    bool InWorldUnits() const { return camera != nullptr; }
    // A point of the root's world to the screen (before the visual adjustment).
    Vector2 ToScreen(Vector3 p) const;
    // The screen point after the visual adjustment.
    Vector2 ToScreenVisual(Vector3 p) const { return visual.Apply(ToScreen(p)); }
    // A screen point to the root's world.
    Vector3 FromScreen(Vector2 screen) const;
    float PixelsPerUnit() const;  // of the root's world, before the visual adjustment
};

struct DrawRoot {
    Component* component = nullptr;  // a group or an item
    const DrawKind* kind = nullptr;
    bool overlay = false;  // drawn after the camera's world
    int sortingOrder = 0;
    size_t order = 0;  // hierarchy order
    GameObject* Object() const;
    bool IsGroup() const;
};

class SceneWalker {
public:
    // Drawing order, bottom first, across the loaded scenes.
    static std::vector<DrawRoot> CollectRoots();
    // The root for a component of a root kind (pass and order left at their defaults); an empty root when
    // the component is of no root kind.
    static DrawRoot RootOf(Component* c);

    using Visitor = std::function<void(GameObject*, const WalkState&)>;
    // Visits the active objects of a root in hierarchy order (a nested group that sorts on its own is left
    // for its own root; an item's walk visits only its own object). Returns false when the root cannot be
    // walked: in world units with no camera, unless needCamera is false (walks that only bring the layout
    // up to date).
    static bool Walk(const DrawRoot& root, const Visitor& visit, bool needCamera = true);

    // Keeps the main camera found once for the walks inside its scope (a draw list, a raycast).
    class CameraScope {
    public:
        CameraScope();
        ~CameraScope();
        CameraScope(const CameraScope&) = delete;
        CameraScope& operator=(const CameraScope&) = delete;

    private:
        Camera* previous_;
        bool wasSet_;
    };

    // The main camera: Camera::Main(), else the first enabled camera tagged "MainCamera", else the first
    // enabled camera (the same rule, for cameras that have not registered with the engine).
    static Camera* MainCamera();
    // Pixels per local unit of a transform (vertical).
    static float PixelScale(const Transform& t, const WalkState& s);
};

}  // namespace engine
