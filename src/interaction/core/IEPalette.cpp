#include "interaction/core/IEPalette.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "interaction/core/ID.h"
#include "interaction/systems/InteractiveSystem.h"

using engine::Vector2;
using engine::Vector3;
using Library::EasingFunction;
using Library::LerpFunction;

namespace {

float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void IEPalette::Init() {
    if (isInitialized) return;
    id = ID::PALETTE;
    isStatic = true;
    list.clear();
    if (!contents) {
        engine::Debug::LogError("Palette " + gameObject->name + " has no contents: it holds its items itself",
                                gameObject);
        contents = gameObject;
    }
    for (auto& ref : templates) {
        IObject* t = ref.Get();
        if (!t) continue;
        engine::GameObject* copy = engine::Instantiate(t->gameObject);
        copy->name = t->gameObject->name;
        copy->transform->SetPosition({0, 999, 0});
        IObject* clone = copy->GetComponent<IObject>();
        if (!clone) {
            engine::Destroy(copy);
            continue;
        }
        AddIObject(clone, -1);
        copy->SetActive(true);
        // Waking under a system would register it: items belong to none.
        clone->SetISystem(nullptr);
    }
    const Vector2 at = isShowing ? showPosition : hidePosition;
    transform->localPosition = {at.x, at.y, 0};
    direct = LerpFunction::GetLerpFunction(&EasingFunction::Linear, 1);
    bounceBack = LerpFunction::GetLerpFunction(&EasingFunction::EaseOutCubic, 0.05f);
    UpdatePositions(direct);
    InteractiveSystem* sys = GetISystem();
    const float viewWidth = sys ? sys->cameraSize.x : 0;
    if (engine::BoxCollider2D* main = MainCollider()) {
        main->size = {viewWidth, height};
        main->offset = {0, 0};
    }
    if (engine::BoxCollider2D* touch = TouchCollider()) {
        touch->size = {viewWidth, height};
        touch->offset = {0, 0};
        touch->gameObject->SetActive(isShowing);
    }
    if (sys && sys->Camera()) origCamPos = sys->Camera()->transform->localPosition.y;
    isInitialized = true;
    targetPosition = newContentPosition = contents->transform->localPosition;
    engine::Canvas* canvas = gameObject->GetComponentInChildren<engine::Canvas>(true);
    if (!canvas) {
        engine::Debug::LogError(
            "Palette " + gameObject->name +
                " has no canvas with its show/hide button below it: it is shown and hidden "
                "only by the scene",
            gameObject);
        return;
    }
    toggleButton = canvas->gameObject;
    Vector3& p = canvas->transform->localPosition;
    p.x = 2.5f - viewWidth * 0.5f;
}

std::vector<IObject*> IEPalette::Items() const {
    std::vector<IObject*> out;
    for (auto& ref : list)
        if (IObject* o = ref.Get()) out.push_back(o);
    return out;
}

void IEPalette::AddIObject(IObject* iObject, int i) {
    iObject->SetParent(this, contents.Get());
    const int at = std::clamp(i, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + at, iObject);
}

void IEPalette::UpdatePositions(const std::shared_ptr<LerpFunction>& lerp) {
    std::erase_if(list, [](const engine::Ref<IObject>& ref) { return !ref; });
    const float w = static_cast<float>(list.size()) * ITEM_SPACING;
    leftLimit = -w / 2;
    rightLimit = w / 2;
    const float viewWidth = GetISystem() ? GetISystem()->cameraSize.x : 0;
    leftLimitSoft = std::min(leftLimit + viewWidth / 2, 0.f);
    rightLimitSoft = std::max(rightLimit - viewWidth / 2, 0.f);
    float x = leftLimit + ITEM_SPACING / 2;
    for (auto& ref : list) {
        ref->MoveTo({x, 0, 0}, lerp, true);
        x += ITEM_SPACING;
    }
}

void IEPalette::IUpdate() {
    if (!contents) return;
    const bool held = dragPointerId != EMPTY;
    if (!held) targetPosition.x = std::clamp(targetPosition.x, leftLimitSoft, rightLimitSoft);
    const Vector3 local = contents->transform->localPosition;
    const float t = held ? 1.f : 0.1f;
    newContentPosition = local;
    newContentPosition.x = std::clamp(local.x + (targetPosition.x - local.x) * t, leftLimit, rightLimit);
    contents->transform->localPosition = newContentPosition;
}

IObject* IEPalette::OnPointerDown(Vector2 worldPoint, int pointerId) {
    if (dragPointerId != EMPTY || !contents) return nullptr;
    dragPointerId = pointerId;
    offset = contents->transform->Position().xy() - worldPoint;
    targetPosition = contents->transform->localPosition;
    lastTouchX = currentTouchX = worldPoint.x;
    return this;
}

IObject* IEPalette::OnPointerDrag(Vector2 worldPoint, int pointerId) {
    if (pointerId != dragPointerId || dragPointerId == EMPTY) return nullptr;
    lastTouchX = currentTouchX;
    currentTouchX = worldPoint.x;
    const Vector3 world = contents->transform->Position();
    const Vector3 wanted{offset.x + worldPoint.x, world.y, world.z};
    engine::Transform* parentOfContents = contents->transform->Parent();
    targetPosition = parentOfContents ? parentOfContents->InverseTransformPoint(wanted) : wanted;
    return this;
}

IObject* IEPalette::OnPointerUp(Vector2, int pointerId) {
    if (pointerId != dragPointerId || dragPointerId == EMPTY) return nullptr;
    dragPointerId = EMPTY;
    targetPosition.x += (currentTouchX - lastTouchX) * FLING;
    return this;
}

bool IEPalette::OnHandleInteractee(IObject* interactee) {
    if (!isShowing || !interactee || interactee == this) return false;
    interactee->SetISystem(nullptr);
    std::erase_if(list, [interactee](const engine::Ref<IObject>& ref) { return ref.Raw() == interactee; });
    const float x = interactee->Position().x;
    int i = static_cast<int>(list.size());
    for (int k = 0; k < static_cast<int>(list.size()); ++k)
        if (list[k] && list[k]->Position().x > x) {
            i = k;
            break;
        }
    AddIObject(interactee, i);
    UpdatePositions(bounceBack);
    return true;
}

void IEPalette::TogglePalette(bool lerp) {
    isShowing = !isShowing;
    const Vector2 target = isShowing ? showPosition : hidePosition;
    if (slideRoutine.IsValid()) StopRoutine(slideRoutine);
    slideRoutine = {};
    const Vector3 to{target.x, target.y, 10};
    if (lerp) {
        engine::RoutineHandle started = StartRoutine(SlidePalette(to));
        if (!started.IsDone()) slideRoutine = started;
    } else {
        transform->localPosition = to;
    }
    InteractiveSystem* sys = GetISystem();
    const float cameraY = isShowing ? showPositionCamera : origCamPos;
    if (cameraRoutine.IsValid()) StopRoutine(cameraRoutine);
    cameraRoutine = {};
    if (sys && movesCamera) {
        if (lerp) {
            engine::RoutineHandle started = StartRoutine(SlideCamera(cameraY));
            if (!started.IsDone()) cameraRoutine = started;
        } else {
            sys->CameraPositionY(cameraY);
        }
    }
    if (engine::BoxCollider2D* touch = TouchCollider()) touch->gameObject->SetActive(isShowing);
}

engine::Routine IEPalette::SlidePalette(Vector3 target) {
    while (!(transform->localPosition == target)) {
        const Vector3 p = transform->localPosition;
        const Vector3 d = target - p;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float step = SLIDE_SPEED * engine::Time::DeltaTime();
        transform->localPosition = distance <= step ? target : p + d * (step / distance);
        co_await engine::NextFrame{};
    }
    slideRoutine = {};
}

engine::Routine IEPalette::SlideCamera(float target) {
    InteractiveSystem* sys = GetISystem();
    if (!sys) co_return;
    // The slide keeps its own y: a scroller that writes the camera every frame (a vertical one clamps it
    // into its limits) would otherwise keep it from ever arriving.
    float y = sys->CameraPosition().y;
    while (y != target) {
        y = MoveTowards(y, target, SLIDE_SPEED * engine::Time::DeltaTime());
        if (InteractiveSystem* s = GetISystem()) s->CameraPositionY(y);
        co_await engine::NextFrame{};
    }
    cameraRoutine = {};
}

void IEPalette::SwitchISystem(InteractiveSystem* iSystem) {
    SetISystem(iSystem);
    transform->localPosition = {hidePosition.x, hidePosition.y, 10};
    for (IObject* item : Items()) {
        item->SetISystem(iSystem);
        item->SetISystem(nullptr);
    }
}
