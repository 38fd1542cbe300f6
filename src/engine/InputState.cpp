#include "engine/InputState.h"

#include "engine/backend/Backend.h"

namespace engine {

void InputState::BeginFrame(Backend& backend) {
    events.clear();
    backend.PollEvents(events);
    for (auto& e : injected_) events.push_back(std::move(e));
    injected_.clear();
    pointers.clear();
    primaryDown = primaryUp = false;
    back = false;
    keys.clear();
    text.clear();
    for (auto& [id, pos] : down) pointers.push_back({id, pos, Pointer::Phase::Stationary});
    for (const auto& e : events) Apply(e);
}

Pointer* InputState::FindPointer(int id) {
    for (auto& p : pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void InputState::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown: {
            if (down.count(e.pointerId)) break;  // already down
            down[e.pointerId] = e.position;
            if (auto* p = FindPointer(e.pointerId))
                *p = {e.pointerId, e.position, Pointer::Phase::Began};
            else
                pointers.push_back({e.pointerId, e.position, Pointer::Phase::Began});
            if (primary < 0) {
                primary = e.pointerId;
                primaryDown = true;
                primaryPosition = e.position;
            }
            break;
        }
        case InputEvent::Type::PointerMove: {
            auto it = down.find(e.pointerId);
            if (it == down.end()) {
                // A mouse moving with no button down: only the position.
                if (primary < 0 && e.pointerId == 0) primaryPosition = e.position;
                break;
            }
            it->second = e.position;
            if (auto* p = FindPointer(e.pointerId)) {
                p->position = e.position;
                if (p->phase == Pointer::Phase::Stationary) p->phase = Pointer::Phase::Moved;
            }
            if (e.pointerId == primary) primaryPosition = e.position;
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = down.find(e.pointerId);
            if (it == down.end()) break;
            down.erase(it);
            if (auto* p = FindPointer(e.pointerId)) {
                p->position = e.position;
                p->phase = Pointer::Phase::Ended;
            }
            if (e.pointerId == primary) {
                primaryUp = true;
                primaryPosition = e.position;
                primary = -1;
            }
            break;
        }
        case InputEvent::Type::Back:
            back = true;
            break;
        case InputEvent::Type::KeyDown:
            keys.push_back(e.key);
            if (e.key == static_cast<int>(KeyCode::Escape) || e.key == static_cast<int>(KeyCode::Back))
                back = true;
            break;
        case InputEvent::Type::TextInput:
            text += e.text;
            break;
        // The application's events (quit, pause, resume, resize) are the engine's to act on.
        case InputEvent::Type::Quit:
        case InputEvent::Type::Pause:
        case InputEvent::Type::Resume:
        case InputEvent::Type::Resize:
            break;
    }
}

}  // namespace engine
