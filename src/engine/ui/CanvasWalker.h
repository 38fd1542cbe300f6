#pragma once
// The walk shared by drawing and UI raycasts: what draws on its own (canvases that sort on their own, and
// lines and particles outside any canvas) in drawing order, and each one's objects in hierarchy order with
// their layout brought up to date, their canvas groups' alpha and interaction, and the pressed look.
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class GameObject;
class Transform;

// A screen-space adjustment of a subtree (a pressed control's scale-down): p' = p * scale + offset.
struct UIVisual {
    float scale = 1;
    Vector2 offset;
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
};

struct WalkState {
    Canvas* canvas = nullptr;  // the canvas drawing (nullptr outside canvases)
    Camera* camera = nullptr;  // set when the objects are in world units
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    UIVisual visual;

    bool InWorldUnits() const { return camera != nullptr; }
    // A point of the canvas's world to the screen (before the visual adjustment).
    Vector2 ToScreen(Vector3 p) const;
    // The screen point after the visual adjustment.
    Vector2 ToScreenVisual(Vector3 p) const { return visual.Apply(ToScreen(p)); }
    // A screen point to the canvas's world.
    Vector3 FromScreen(Vector2 screen) const;
    float PixelsPerUnit() const;  // of the canvas's world, before the visual adjustment
};

struct DrawRoot {
    Canvas* canvas = nullptr;     // a canvas, or
    Component* item = nullptr;    // a line or particle burst outside any canvas
    bool overlay = false;         // drawn after the camera's world
    int sortingOrder = 0;
    size_t order = 0;             // hierarchy order
    GameObject* Object() const;
};

class CanvasWalker {
public:
    // What a component is, for the walk (one type lookup per component type, not a cast per component).
    enum Kind : unsigned {
        kRectTransform = 1u << 0,
        kCanvas = 1u << 1,
        kCanvasGroup = 1u << 2,
        kAnimator = 1u << 3,
        kSelectable = 1u << 4,
        kGraphic = 1u << 5,
        kLine = 1u << 6,
        kParticles = 1u << 7,
        kLayoutGroup = 1u << 8,
    };
    static unsigned KindsOf(const Component* c);
    // The first component of a kind on an object (enabled or not), cast by the caller.
    static Component* FindKind(const GameObject* g, unsigned kind);
    template <class T>
    static T* Find(const GameObject* g, unsigned kind) {
        return static_cast<T*>(FindKind(g, kind));
    }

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

    // Drawing order, bottom first.
    static std::vector<DrawRoot> CollectDrawRoots();
    using Visitor = std::function<void(GameObject*, const WalkState&)>;
    // Visits the active objects of a root in hierarchy order (a nested canvas that sorts on its own is left
    // for its own root). Returns false when the root cannot be walked: a world canvas or line with no camera,
    // unless needCamera is false (walks that only bring the layout up to date).
    static bool Walk(const DrawRoot& root, const Visitor& visit, bool needCamera = true);
    // The screen rectangle (unrotated, about its centre) and angle of a local rectangle of a transform.
    static void ScreenQuad(const Transform& t, const Rect& local, const WalkState& s, Rect& rect, float& rotation);
    // The main camera: Camera::Main(), else the first enabled camera tagged "MainCamera", else the first
    // enabled camera (the same rule, for cameras that have not registered with the engine).
    static Camera* MainCamera();
    // Pixels per local unit of a transform (vertical).
    static float PixelScale(const Transform& t, const WalkState& s);
};

}  // namespace engine
