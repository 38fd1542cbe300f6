#pragma once
// The pointer router of one interactive system. Each press goes to the first interactive object under it
// (touch colliders on "Layer_9", nearest the camera first) that accepts it, and else to the system's
// scroller, which accepts everything; the pointer then stays with the object that took it for as long
// as that object accepts its drags. A declined drag or release goes to the first candidate under the
// pointer that accepts it. Fingers are routed independently, by their real pointer ids, in ten slots:
// while ten fingers are held, an eleventh is ignored. The point query fills a fixed array of ten hits,
// reused by every event: of more than ten touch colliders at one point, the ten nearest are asked.
#include <array>
#include <map>
#include <optional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Selectable.h"
#include "interaction/systems/PointerEvent.h"

namespace engine {
class Camera;
}

class IObject;
class InteractiveSystem;

class IInputSystem {
public:
    static constexpr int SLOTS = 10;
    static constexpr int MAX_HITS = 10;

    explicit IInputSystem(InteractiveSystem* iSystem);

    // Dispatch one event of the system's area; report the object that took it, or nullptr.
    IObject* OnPointerDown(const engine::PointerEventData& eventData);
    IObject* OnDrag(const engine::PointerEventData& eventData);
    IObject* OnPointerUp(const engine::PointerEventData& eventData);
    // During a dispatch: offers the pointer's place on the screen to the scroller for edge scrolling.
    void AutoScroll();
    // Stores the event and its listener (which may be none) in the pointer's slot.
    void cachePointerEventData(const engine::PointerEventData& eventData, IObject* listener);
    // The object listening to a pointer, nullptr when none.
    IObject* GetPointerEventListener(int pointerId) const;
    // The last event of a pointer, nullptr when the router keeps none for it.
    const engine::PointerEventData* GetPointerEventData(int pointerId) const;
    // When the application pauses: releases every pointer still held, slot by slot.
    void OnApplicationPause();

private:
    // Asks the candidates under worldPos in turn, the scroller last; the first object reported wins.
    template <class Ask>
    IObject* OverlappingListeners(engine::Vector2 worldPos, Ask ask);
    // The slot that keeps a pointer, -1 when none does.
    int SlotOf(int pointerId) const;
    // The slot of a pointer, else a free one (its own number first when that is free), else -1.
    int TakeSlot(int pointerId);
    bool WorldPoint(const engine::PointerEventData& eventData, engine::Vector2& world) const;
    IObject* Release(int slot, const engine::PointerEventData& eventData);

    InteractiveSystem* iSystem;
    std::map<int, engine::Ref<IObject>>& listeners;
    std::array<PointerEvent, SLOTS> pointerEvents;
    std::optional<engine::PointerEventData> currentEventData;
    engine::Ref<engine::Camera> camera;
    engine::Vector2 zeroVector{0, 0};
    std::array<engine::RaycastHit2D, MAX_HITS> raycastHits{};
};
