#pragma once
// The root of a UI tree. Screen-space canvases are designed for referenceResolution (1080 x 1920 portrait)
// and scaled to the screen keeping the aspect: scale = min(screenW / 1080, screenH / 1920), centred. Their
// UI objects' Transforms are then in screen pixels. A world-space canvas is placed by its own Transform and
// its RectTransform size, in world units seen by the main camera (game boards).
//
// Drawing order: the main camera's world (world-space and screen-space-camera canvases, lines and particles
// outside any canvas) sorted by sortingOrder, then the overlay canvases sorted by sortingOrder, each in
// hierarchy order (later siblings on top). Equal sortingOrders keep hierarchy order. A canvas nested in
// another with overrideSorting draws as a canvas of its own in its root's pass.
//
// Adding a canvas is all a scene needs for clicks: the canvases run the EventSystem once a frame.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform;
struct DrawRoot;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    ENGINE_CLONEABLE(Canvas)
    Canvas();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080, 1920};
    int sortingOrder = 0;
    bool overrideSorting = false;  // for nested canvases
    // Whether its graphics take part in UI raycasts (clicks, IsPointerOverUI). A board on a world-space
    // canvas that is picked through colliders can turn this off.
    bool receivesRaycasts = true;

    // Pixels per canvas unit of a screen-space canvas: min(screenW / refW, screenH / refH).
    float ScaleFactor() const;
    // Where the canvas rectangle lies on the screen, in pixels.
    Rect ScreenRect();
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // A canvas that sorts on its own: a root canvas, or a nested one with overrideSorting.
    bool SortsOnItsOwn() const { return IsRootCanvas() || overrideSorting; }
    // World-space or screen-space-camera: drawn in the camera's pass.
    bool InWorldPass() const { return RootCanvas()->renderMode != RenderMode::ScreenSpaceOverlay; }
    bool IsWorldSpace() const { return RootCanvas()->renderMode == RenderMode::WorldSpace; }
    RectTransform* GetRectTransform() const;

    // Sets the root canvas's Transform and rectangle for the screen (screen-space canvases).
    void ApplyScreen();

    // The canvases in drawing order (bottom first), across the loaded scenes.
    static std::vector<Canvas*> SortedCanvases();
    // The canvas a root of the scene walk is; nullptr for a root of another kind.
    static Canvas* OfRoot(const DrawRoot& root);

protected:
    void Awake() override;
    void Update() override;
    // Brings the layout of its UI objects up to date, so that their Transforms are right for the next frame.
    void LateUpdate() override;
};

}  // namespace engine
