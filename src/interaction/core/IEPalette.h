#pragma once
// A strip of objects along the bottom of the view that can be shown and hidden. Its items sit side by
// side, 3 units apart, centred on the contents' origin; the strip scrolls sideways under one finger, with
// a fling and a spring back inside soft limits. An object dropped on the shown strip is taken in at the
// place matching where it was dropped. Showing the strip slides the camera to showPositionCamera; hiding
// it slides the camera back. One palette serves every system of a scene (Core::SceneManager hands it on).
//
// Items in the palette belong to no system: they get no pointer events and no frame steps of their own.
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "interaction/entities/IObject.h"
#include "interaction/library/LerpFunction.h"

namespace engine {
class GameObject;
}
class InteractiveSystem;

class IEPalette : public IObject {
public:
    // Space between neighbouring items.
    static constexpr float ITEM_SPACING = 3;
    // Fling: the last drag step times this is added to the target on release.
    static constexpr float FLING = 5;
    // World units per second of the show/hide and camera slides.
    static constexpr float SLIDE_SPEED = 15;

    // Cloned into the palette at set-up (the scene keeps them inactive, out of every system).
    std::vector<engine::Ref<IObject>> templates;
    // The child that holds the items; it is what scrolls.
    engine::Ref<engine::GameObject> contents;
    bool isShowing = false;
    float height = 2;
    engine::Vector2 showPosition{0, 0};
    engine::Vector2 hidePosition{0, -10};
    float showPositionCamera = 0;
    // Whether showing and hiding the strip slides the camera (to showPositionCamera and back).
    bool movesCamera = true;
    // The show/hide button: the object of the first canvas below the palette, found at set-up.
    engine::Ref<engine::GameObject> toggleButton;

    IEPalette() = default;

    void Init() override;
    void IUpdate() override;
    IObject* OnPointerDown(engine::Vector2 worldPoint, int pointerId) override;
    IObject* OnPointerDrag(engine::Vector2 worldPoint, int pointerId) override;
    IObject* OnPointerUp(engine::Vector2 worldPoint, int pointerId) override;
    bool OnHandleInteractee(IObject* interactee) override;
    void TogglePalette(bool lerp);
    void SwitchISystem(InteractiveSystem* iSystem);

    // The items, left to right.
    std::vector<IObject*> Items() const;
    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    float LeftLimitSoft() const { return leftLimitSoft; }
    float RightLimitSoft() const { return rightLimitSoft; }
    float OrigCamPos() const { return origCamPos; }
    float TargetX() const { return targetPosition.x; }
    bool IsSliding() const { return slideRoutine.IsValid() && !slideRoutine.IsDone(); }
    bool IsCameraSliding() const { return cameraRoutine.IsValid() && !cameraRoutine.IsDone(); }

private:
    void AddIObject(IObject* iObject, int i);
    void UpdatePositions(const std::shared_ptr<Library::LerpFunction>& lerp);
    engine::Routine SlidePalette(engine::Vector3 target);
    engine::Routine SlideCamera(float target);

    std::vector<engine::Ref<IObject>> list;
    int dragPointerId = EMPTY;
    float origCamPos = 0;
    std::shared_ptr<Library::LerpFunction> direct;
    std::shared_ptr<Library::LerpFunction> bounceBack;
    bool isInitialized = false;
    engine::Vector3 targetPosition;
    engine::Vector3 newContentPosition;
    float leftLimit = 0, rightLimit = 0, leftLimitSoft = 0, rightLimitSoft = 0;
    float lastTouchX = 0, currentTouchX = 0;
    engine::RoutineHandle slideRoutine;
    engine::RoutineHandle cameraRoutine;
};
