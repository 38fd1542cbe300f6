#include "interaction/systems/IOScrollingObject.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "interaction/library/EasingFunction.h"
#include "interaction/systems/IInputSystem.h"
#include "interaction/systems/InteractiveSystem.h"

using engine::Vector2;
using engine::Vector3;

namespace {
float signOf(float v) {
    return v >= 0 ? 1.f : -1.f;
}
}  // namespace

IOScrollingObject::IOScrollingObject() = default;

bool IOScrollingObject::TakeSystemArea() {
    InteractiveSystem* sys = iSystem.Get();
    engine::BoxCollider2D* main = MainCollider();
    engine::BoxCollider2D* area = sys ? sys->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (!main || !area) return false;
    main->offset = area->offset;
    main->size = area->size;
    return true;
}

void IOScrollingObject::Init() {
    isStatic = true;
    InteractiveSystem* sys = iSystem.Get();
    if (!sys) return;
    const Vector2 cam = sys->CameraPosition();
    targetPosition = {cam.x, cam.y, 0};
    TakeSystemArea();
    leftLimit = leftLimitSoft = Left() + sys->cameraSize.x * 0.5f;
    rightLimit = rightLimitSoft = Right() - sys->cameraSize.x * 0.5f;
    // An area narrower than the view: the camera stays at its middle.
    if (leftLimit > rightLimit)
        leftLimit = leftLimitSoft = rightLimit = rightLimitSoft = (Left() + Right()) * 0.5f;
    // The hard limits, which the camera never passes, lie that much outside the soft ones.
    if (overscroll > 0) {
        leftLimit -= overscroll;
        rightLimit += overscroll;
    }
}

void IOScrollingObject::SetSoftLimits(float left, float right) {
    if (left > right) left = right = (left + right) * 0.5f;
    leftLimit = leftLimitSoft = left;
    rightLimit = rightLimitSoft = right;
    if (overscroll > 0) {
        leftLimit -= overscroll;
        rightLimit += overscroll;
    }
}

void IOScrollingObject::IUpdate() {
    InteractiveSystem* sys = iSystem.Get();
    if (!sys) return;
    const bool held = pointerId != EMPTY;
    if (!held) {
        AutoScrollUpdate();
        targetPosition.x = std::clamp(targetPosition.x, leftLimitSoft, rightLimitSoft);
    }
    const float camX = sys->CameraPosition().x;
    const float t = held ? 1.f : FOLLOW_RATE;
    newCamPosition.x = std::clamp(camX + (targetPosition.x - camX) * t, leftLimit, rightLimit);
    sys->CameraPositionX(newCamPosition.x);
}

IObject* IOScrollingObject::OnPointerDown(Vector2 worldPoint, int pointer) {
    if (pointerId == EMPTY) {
        pointerId = pointer;
        lastTouch = {worldPoint.x, worldPoint.y, 0};
        draggedDistance = {};
        if (InteractiveSystem* sys = iSystem.Get())
            if (engine::Camera* cam = sys->Camera()) targetPosition = cam->transform->localPosition;
        OnSelected();
    }
    return this;
}

IObject* IOScrollingObject::OnPointerDrag(Vector2 worldPoint, int pointer) {
    if (pointer == pointerId) {
        draggedDistance = {lockX ? 0 : lastTouch.x - worldPoint.x, lockY ? 0 : lastTouch.y - worldPoint.y, 0};
        lastTouch = {worldPoint.x + draggedDistance.x, worldPoint.y + draggedDistance.y, 0};
        targetPosition += draggedDistance;
        currentTouch = {worldPoint.x, worldPoint.y, 0};
    }
    return this;
}

IObject* IOScrollingObject::OnPointerUp(Vector2, int pointer) {
    if (pointer == pointerId) {
        offset = {};
        lastTouch = {};
        pointerId = EMPTY;
        targetPosition += draggedDistance * FLING;
        OnReleased();
    }
    return this;
}

bool IOScrollingObject::OnTap() {
    engine::Debug::Log("scrollable tapped " + gameObject->name, gameObject);
    return true;
}

bool IOScrollingObject::AutoScroll(Vector2 v, int pointer) {
    const bool onX = !lockX && std::abs(v.x) >= autoScrollThreshold;
    const bool onY = !lockY && std::abs(v.y) >= autoScrollThreshold;
    if (!onX && !onY) return false;
    const float step = AutoScrollStep();
    if (!lockX) targetPosition.x += signOf(v.x) * step;
    if (!lockY) targetPosition.y += signOf(v.y) * step;
    autoScrollPointerId = pointer;
    return true;
}

void IOScrollingObject::AutoScrollUpdate() {
    if (autoScrollPointerId == EMPTY) return;
    InteractiveSystem* sys = iSystem.Get();
    IInputSystem* router = sys ? sys->iInputSystem.get() : nullptr;
    if (!router) return;
    IObject* holder = router->GetPointerEventListener(autoScrollPointerId);
    if (!holder) return;
    const engine::PointerEventData* data = router->GetPointerEventData(autoScrollPointerId);
    engine::Camera* cam = sys->Camera();
    if (!data || !cam) {
        autoScrollPointerId = EMPTY;
        return;
    }
    const Vector3 vp = cam->ScreenToViewportPoint({data->position.x, data->position.y, 0});
    const Vector2 v{vp.x - 0.5f, vp.y - 0.5f};
    const int pointer = autoScrollPointerId;
    if (AutoScroll(v, pointer)) {
        const Vector3 world = cam->ViewportToWorldPoint({v.x + 0.5f, v.y + 0.5f, 0});
        holder->OnPointerDrag(world.xy(), pointer);
    } else {
        autoScrollPointerId = EMPTY;
    }
}

void IOScrollingObject::StartPanning(float start, float end) {
    const int serial = ++panSerial_;
    panCameraRoutine = StartRoutine(PanCamera(start, std::clamp(end, leftLimitSoft, rightLimitSoft), serial));
}

void IOScrollingObject::StopPAnning() {
    if (panCameraRoutine.IsValid() && !panCameraRoutine.IsDone()) StopRoutine(panCameraRoutine);
    panCameraRoutine = {};
}

engine::Routine IOScrollingObject::PanCamera(float start, float end, int serial) {
    targetPosition.x = start;
    if (InteractiveSystem* sys = iSystem.Get()) sys->CameraPositionX(start);
    float progress = 0;
    while (true) {
        targetPosition.x = Library::EasingFunction::EaseOutQuad(start, end, progress);
        if (progress == 1.f) {
            if (serial == panSerial_) panCameraRoutine = {};
            co_return;
        }
        progress = std::min(1.f, progress + 0.01f);
        co_await engine::NextFrame{};
    }
}
