/*
 * Routes pointer events to handlers found through colliders in the world. Process takes the
 * frame's events in order and passes them to Down, Move and Up, which share presses_, the record
 * of which handler holds which pointer id. Down adds an entry after a hit test; Move and Up do
 * nothing for an id without one, and ask Live whether the handler can still be called.
 */
#include "engine/ui/Physics2DRaycaster.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// The first active and enabled pointer handler on the object or above it.
Component* handlerAbove(GameObject* g, IPointerHandler*& handler) {
    // Searches the object itself first, then its parents. The component is returned beside the
    // handler so that a Ref can follow its life; handler is left untouched when nothing is found.
    for (; g; g = g->Parent())
        for (auto& c : g->Components())
            if (auto* h = ComponentClass::Cast<IPointerHandler>(c.get()); h && c->IsActiveAndEnabled()) {
                handler = h;
                return c.get();
            }
    return nullptr;
}

}  // namespace

std::unique_ptr<Component> Physics2DRaycaster::Clone() const {
    // The copy constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Component>(new Physics2DRaycaster(*this));
}

Camera* Physics2DRaycaster::EventCamera() const {
    return GetComponent<Camera>();
}

IPointerHandler* Physics2DRaycaster::HandlerOf(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : Live(it->second);
}

IPointerHandler* Physics2DRaycaster::Live(const Press& p) {
    Component* c = p.owner.Get();
    // The raw handler pointer cannot tell whether its object still exists, so it is handed out
    // only once owner has resolved.
    return c && c->IsActiveAndEnabled() ? p.handler : nullptr;
}

void Physics2DRaycaster::Awake() {
    if (!EventCamera())
        Debug::LogError("Physics2DRaycaster needs a Camera on its object: " + gameObject->name, gameObject);
}

void Physics2DRaycaster::Update() {
    Process();
}

void Physics2DRaycaster::Process() {
    if (!IsActiveAndEnabled() || !EventCamera()) return;
    const int64_t frame = Time::FrameCount();
    if (processedFrame_ == frame) return;
    // Marked before any event is delivered, so a handler that calls Process again returns at once.
    processedFrame_ = frame;
    // A copy: handlers may make or destroy objects, or load scenes.
    const std::vector<InputEvent> events = Input::FrameEvents();
    for (const auto& e : events) {
        if (!IsActiveAndEnabled()) return;  // a handler switched this raycaster off
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                Down(e.pointerId, e.position);
                break;
            case InputEvent::Type::PointerMove:
                Move(e.pointerId, e.position);
                break;
            case InputEvent::Type::PointerUp:
                Up(e.pointerId, e.position);
                break;
            default:
                break;
        }
    }
}

void Physics2DRaycaster::OnDisable() {
    // Held presses are dropped without an OnPointerUp; their later moves and releases find no
    // entry.
    presses_.clear();
}

void Physics2DRaycaster::Down(int pointerId, Vector2 screen) {
    // A press of a pointer still held here means its release was lost: end the old press first.
    if (presses_.count(pointerId)) Up(pointerId, screen);
    if (!EventSystem::IsEnabled() || EventSystem::IsPointerOverUI(screen)) return;
    Camera* cam = EventCamera();
    if (!cam) return;
    Vector2 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    BoxCollider2D* top = Physics2D::OverlapPoint(world, eventMask);
    if (!top) return;
    IPointerHandler* handler = nullptr;
    Component* owner = handlerAbove(top->gameObject, handler);
    if (!owner) return;
    // Stored before the call, so HandlerOf already answers for this pointer inside OnPointerDown.
    presses_[pointerId] = Press{Ref<Component>(owner), handler, screen, false};
    handler->OnPointerDown({pointerId, screen, screen});
}

void Physics2DRaycaster::Move(int pointerId, Vector2 screen) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press& p = it->second;
    if (!p.dragging) {
        // At a threshold of 10, a move by (6, 7) is about 9.2 and ignored, while (6, 8) is exactly
        // 10 and starts the drag. After that, moves count even back near the start.
        if ((screen - p.pressPosition).Magnitude() < dragThreshold) return;
        p.dragging = true;
    }
    if (IPointerHandler* h = Live(p)) h->OnDrag({pointerId, screen, p.pressPosition});
}

void Physics2DRaycaster::Up(int pointerId, Vector2 screen) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // Copied and erased before the call, so the handler may disable this raycaster, which clears
    // presses_, without losing the data in use.
    Press p = it->second;
    presses_.erase(it);
    if (IPointerHandler* h = Live(p)) h->OnPointerUp({pointerId, screen, p.pressPosition});
}

}  // namespace engine
