#pragma once
// Delivers pointers to objects in the world, as seen through the Camera on this raycaster's object.
//
// A press goes to the collider nearest the camera (smallest world z, among the BoxCollider2Ds on the
// layers of eventMask) under the pointer, and from there to the first active and enabled IPointerHandler
// on that collider's object or above it; a press whose top collider has no handler goes nowhere. The
// pointer then belongs to that handler until it lifts: its moves arrive as drags, once it has moved
// dragThreshold pixels from where it went down (so that a shaky tap stays a tap), and its release arrives
// as the pointer-up, wherever it happens. Presses over the UI (EventSystem::IsPointerOverUI) or while the
// event system is switched off are left to the UI. Each finger is routed on its own, by its pointer id.
//
// The events are routed once a frame, in the raycaster's Update or earlier when a component calls
// Process first: a component whose Update depends on this frame's pointers (one that moves the camera
// the raycaster converts through, for instance) calls Process at the start of its own Update.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Camera;

class Physics2DRaycaster : public Component {
public:
    int eventMask = Physics2D::AllLayers;
    float dragThreshold = 10;  // pixels

    Physics2DRaycaster() = default;
    std::unique_ptr<Component> Clone() const override;

    // The camera on this object, nullptr when it has none.
    Camera* EventCamera() const;
    // Routes this frame's pointer events; runs once a frame however often it is called.
    void Process();
    // The handler that holds a pointer, nullptr when the pointer is not held here.
    IPointerHandler* HandlerOf(int pointerId) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // Copies the settings; the presses under way stay with the original.
    Physics2DRaycaster(const Physics2DRaycaster& other)
        : Component(other), eventMask(other.eventMask), dragThreshold(other.dragThreshold) {}

    struct Press {
        Ref<Component> owner;  // the handler as a component, for its life and its enabled state
        IPointerHandler* handler = nullptr;
        Vector2 pressPosition;
        bool dragging = false;
    };
    // The handler of a live press, nullptr when it has gone or is no longer active and enabled.
    static IPointerHandler* Live(const Press& p);
    void Down(int pointerId, Vector2 screen);
    void Move(int pointerId, Vector2 screen);
    void Up(int pointerId, Vector2 screen);

    std::map<int, Press> presses_;
    int64_t processedFrame_ = -1;
};

}  // namespace engine
