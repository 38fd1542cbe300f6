#include "interaction/systems/IInputSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "interaction/entities/IObject.h"
#include "interaction/entities/Layer.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/InteractiveSystem.h"

using engine::PointerEventData;
using engine::Vector2;

IInputSystem::IInputSystem(InteractiveSystem* iSystem)
    : iSystem(iSystem),
      listeners(iSystem->touchColliders),
      camera(iSystem->Camera()) {}

template <class Ask>
IObject* IInputSystem::OverlappingListeners(Vector2 worldPos, Ask ask) {
    constexpr float kQueryLength = 500;
    const int mask = engine::LayerMask::GetMask({Layer::TOUCHABLE_9});
    const int count = engine::Physics2D::RaycastNonAlloc(worldPos, zeroVector, raycastHits, kQueryLength, mask);
    for (int i = 0; i < count; ++i) {
        auto it = listeners.find(raycastHits[i].collider->GetInstanceID());
        if (it == listeners.end()) continue;
        if (IObject* candidate = it->second.Get())
            if (IObject* taken = ask(candidate)) return taken;
    }
    if (IObject* scroller = iSystem->ScrollingListner()) return ask(scroller);
    return nullptr;
}

int IInputSystem::SlotOf(int pointerId) const {
    for (int i = 0; i < SLOTS; ++i)
        if (pointerEvents[i].eventData && pointerEvents[i].eventData->pointerId == pointerId) return i;
    return -1;
}

int IInputSystem::TakeSlot(int pointerId) {
    if (int slot = SlotOf(pointerId); slot >= 0) return slot;
    const int own = std::clamp(pointerId, 0, SLOTS - 1);
    if (!pointerEvents[own].iObject) return own;
    for (int i = 0; i < SLOTS; ++i)
        if (!pointerEvents[i].iObject) return i;
    return -1;
}

bool IInputSystem::WorldPoint(const PointerEventData& eventData, Vector2& world) const {
    engine::Camera* cam = camera.Get();
    if (!cam) return false;
    world = cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0}).xy();
    return true;
}

void IInputSystem::cachePointerEventData(const PointerEventData& eventData, IObject* listener) {
    const int slot = TakeSlot(eventData.pointerId);
    if (slot < 0) return;
    pointerEvents[slot] = PointerEvent{};
    pointerEvents[slot].eventData = eventData;
    pointerEvents[slot].iObject = listener;
}

IObject* IInputSystem::OnPointerDown(const PointerEventData& eventData) {
    Vector2 world;
    if (TakeSlot(eventData.pointerId) < 0 || !WorldPoint(eventData, world)) return nullptr;
    currentEventData = eventData;
    const int id = eventData.pointerId;
    IObject* result = OverlappingListeners(world, [&](IObject* o) { return o->OnPointerDown(world, id); });
    cachePointerEventData(eventData, result);
    currentEventData.reset();
    return result;
}

IObject* IInputSystem::OnDrag(const PointerEventData& eventData) {
    Vector2 world;
    const int slot = TakeSlot(eventData.pointerId);
    if (slot < 0 || !WorldPoint(eventData, world)) return nullptr;
    currentEventData = eventData;
    const int id = eventData.pointerId;
    if (IObject* listener = pointerEvents[slot].iObject.Get()) {
        if (IObject* kept = listener->OnPointerDrag(world, id)) {
            cachePointerEventData(eventData, kept);
            currentEventData.reset();
            return kept;
        }
    }
    IObject* result = OverlappingListeners(world, [&](IObject* o) { return o->OnPointerDrag(world, id); });
    cachePointerEventData(eventData, result);
    currentEventData.reset();
    return result;
}

IObject* IInputSystem::OnPointerUp(const PointerEventData& eventData) {
    const int slot = TakeSlot(eventData.pointerId);
    if (slot < 0) return nullptr;
    return Release(slot, eventData);
}

IObject* IInputSystem::Release(int slot, const PointerEventData& eventData) {
    Vector2 world;
    if (!WorldPoint(eventData, world)) return nullptr;
    currentEventData = eventData;
    const int id = eventData.pointerId;
    IObject* result = nullptr;
    if (IObject* listener = pointerEvents[slot].iObject.Get()) result = listener->OnPointerUp(world, id);
    if (!result) result = OverlappingListeners(world, [&](IObject* o) { return o->OnPointerUp(world, id); });
    cachePointerEventData(eventData, nullptr);
    currentEventData.reset();
    return result;
}

void IInputSystem::AutoScroll() {
    if (!currentEventData) return;
    engine::Camera* cam = camera.Get();
    IOScrollingObject* scroller = iSystem->ScrollingListner();
    if (!cam || !scroller) return;
    const engine::Vector3 v =
        cam->ScreenToViewportPoint({currentEventData->position.x, currentEventData->position.y, 0});
    scroller->AutoScroll({v.x - 0.5f, v.y - 0.5f}, currentEventData->pointerId);
}

IObject* IInputSystem::GetPointerEventListener(int pointerId) const {
    const int slot = SlotOf(pointerId);
    return slot < 0 ? nullptr : pointerEvents[slot].iObject.Get();
}

const PointerEventData* IInputSystem::GetPointerEventData(int pointerId) const {
    const int slot = SlotOf(pointerId);
    return slot < 0 ? nullptr : &*pointerEvents[slot].eventData;
}

void IInputSystem::OnApplicationPause() {
    for (int i = 0; i < SLOTS; ++i)
        if (pointerEvents[i].iObject && pointerEvents[i].eventData) {
            const PointerEventData stored = *pointerEvents[i].eventData;
            Release(i, stored);
        }
}
