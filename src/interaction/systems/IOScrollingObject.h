#pragma once
// The scroller of an interactive system: moves the view over an area larger than the screen. It is the
// last candidate for every pointer, so presses and drags no object takes move the view (on the axes that
// are not locked); a release flings the view on by five times its last drag step, and when the view is
// free it eases into its limits. While a held object is dragged near a screen edge it slides the view
// (edge scrolling), and it plays the opening pan. It never moves the camera itself: it writes the
// system's camera position, which the system applies after every frame's updates.
//
// IOScrollingObject scrolls horizontally; both axes are locked at first (lockX), so a scene frees the
// axis it wants to scroll.
#include "engine/Math.h"
#include "engine/Routine.h"
#include "interaction/entities/IObject.h"

class IOScrollingObject : public IObject {
public:
    // Share of the remaining distance the camera covers per frame when the view is free.
    static constexpr float FOLLOW_RATE = 0.1f;
    // The fling: this many times the last drag step.
    static constexpr float FLING = 5.0f;

    IOScrollingObject();

    // How far a finger may pull the view past its limits (world units, 0 by default); let go, the view
    // springs back inside them. Read by Init.
    float overscroll = 0;

    void Init() override;
    // Registered as an entity only: neither an interactive object nor a touch collider.
    void OnRegistered() override {}
    void OnUnRegistered() override {}
    void IUpdate() override;
    // These report the scroller for every pointer: it never declines.
    IObject* OnPointerDown(engine::Vector2 worldPoint, int pointerId) override;
    IObject* OnPointerDrag(engine::Vector2 worldPoint, int pointerId) override;
    IObject* OnPointerUp(engine::Vector2 worldPoint, int pointerId) override;
    bool OnTap() override;
    // An edge-scrolling request: viewportNormalized is the pointer's viewport position minus (0.5, 0.5).
    virtual bool AutoScroll(engine::Vector2 viewportNormalized, int pointerId);
    // Starts the pan from start to end (end held inside the soft limits).
    void StartPanning(float start, float end);
    void StopPAnning();

    // Which axes drags and edge scrolling leave alone.
    void SetLocks(bool x, bool y) {
        lockX = x;
        lockY = y;
    }
    bool LockX() const { return lockX; }
    bool LockY() const { return lockY; }
    bool IsPanning() const { return panCameraRoutine.IsValid() && !panCameraRoutine.IsDone(); }
    int PointerId() const { return pointerId; }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    // The hard limits of the camera's x, and the soft ones its target springs back into.
    float LeftLimit() const { return leftLimit; }
    float RightLimit() const { return rightLimit; }
    float LeftLimitSoft() const { return leftLimitSoft; }
    float RightLimitSoft() const { return rightLimitSoft; }

protected:
    // Every frame: while no pointer holds the view, follows the pointer of a held object near an edge.
    void AutoScrollUpdate();
    // Edge-scrolling step per frame.
    virtual float AutoScrollStep() const { return 0.15f; }
    // Gives the main collider the offset and size of the system's area; false without one.
    bool TakeSystemArea();
    // Sets the soft limits of the camera's x (the hard ones overscroll outside them).
    void SetSoftLimits(float left, float right);

    float autoScrollThreshold = 0.4f;
    bool lockX = true;
    bool lockY = false;
    int pointerId = EMPTY;
    int autoScrollPointerId = EMPTY;
    engine::Vector3 lastTouch;
    engine::Vector3 currentTouch;
    engine::Vector3 draggedDistance;
    engine::Vector3 targetPosition;
    engine::Vector3 newCamPosition;

private:
    engine::Routine PanCamera(float start, float end, int serial);

    float leftLimit = 0, rightLimit = 0;
    float leftLimitSoft = 0, rightLimitSoft = 0;
    engine::RoutineHandle panCameraRoutine;
    int panSerial_ = 0;  // the pan remembered in panCameraRoutine; an earlier one ending leaves it be
};
