#pragma once
// The root of a UI tree. Screen-space canvases are designed for referenceResolution (1080 x 1920 portrait),
// turned to the screen's orientation (1920 x 1080 on a landscape screen) unless turnsWithScreen is off, and
// scaled to the screen keeping the aspect: scale = min(screenW / refW, screenH / refH). The canvas then fills
// the whole screen: its rectangle is the reference grown along one axis to the screen's shape (Size()), so a
// 1280 x 720 screen is 1920 x 1080 units and a 768 x 1024 one 1440 x 1920. Its UI objects' Transforms are in
// screen pixels. A world-space canvas is placed by its own Transform and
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
    // Whether the reference turns on a landscape screen (its long side along the screen's long side).
    bool turnsWithScreen = true;
    int sortingOrder = 0;
    bool overrideSorting = false;  // for nested canvases
    // Whether its graphics take part in UI raycasts (clicks, IsPointerOverUI). A board on a world-space
    // canvas that is picked through colliders can turn this off.
    bool receivesRaycasts = true;

    // Pixels per canvas unit of a screen-space canvas: min(screenW / refW, screenH / refH) of the turned
    // reference.
    float ScaleFactor() const;
    // The root canvas's rectangle in its units: the screen divided by ScaleFactor(), never smaller than the
    // (turned) reference on either axis.
    Vector2 Size() const;
    // The reference as this screen sees it: turned on a landscape screen when turnsWithScreen.
    Vector2 TurnedReference() const;
    // What a canvas of this reference would measure on a screen of the given size, in units.
    static Vector2 SizeFor(Vector2 reference, Vector2Int screen, bool turns = true);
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
