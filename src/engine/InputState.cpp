/*
 * Turns a stream of raw events into what one frame reads. Events queue up in waiting_, BeginFrame
 * takes as many as may share a frame, and Apply folds them one by one into the pointer, key and
 * text fields. The held pointers, the first pointer's id and its position carry over from frame to
 * frame, while phases, press flags, keys and text are rebuilt each time.
 */
#include "engine/InputState.h"

#include "engine/backend/Backend.h"

namespace engine {

namespace {
// Typed text and keys, which the field with the focus reads.
bool isTyping(const InputEvent& e) {
    return e.type == InputEvent::Type::TextInput || e.type == InputEvent::Type::KeyDown;
}
// What may move the focus: a press or release (a tap on another field, or elsewhere), Return or Tab.
bool movesFocus(const InputEvent& e) {
    if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp) return true;
    return e.type == InputEvent::Type::KeyDown &&
           (e.key == static_cast<int>(KeyCode::Return) || e.key == static_cast<int>(KeyCode::Tab));
}
}  // namespace

void InputState::BeginFrame(Backend& backend) {
    events.clear();
    polled_.clear();
    backend.PollEvents(polled_);
    // Events left from earlier frames are already at the front, so new ones line up behind them
    // and the order is kept.
    for (auto& e : polled_) waiting_.push_back(std::move(e));
    for (auto& e : injected_) waiting_.push_back(std::move(e));
    injected_.clear();
    bool typed = false, moved = false;
    while (!waiting_.empty()) {
        const InputEvent& e = waiting_.front();
        const bool typing = isTyping(e);
        const bool focus = movesFocus(e);
        // With letters, Return, letters, the first two are taken, as Return counts as typing too,
        // and the later letters wait a frame. A tap followed by text splits after the release.
        // Both flags start false, so the first event is always taken and the queue cannot stall.
        // Anything behind the break waits as well, a quit included.
        if ((typing && moved) || (focus && !typing && typed)) break;
        typed = typed || typing;
        moved = moved || focus;
        events.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
    }
    pointers.clear();
    primaryDown = primaryUp = false;
    back = false;
    keys.clear();
    text.clear();
    // Pointers held from earlier frames start as Stationary; this frame's events then change the
    // phase.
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
            // A pointer released and pressed again in one frame already has an entry, which goes
            // from Ended to Began instead of being listed twice.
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
                // A pointer that began in this frame keeps Began, so the press is not hidden by a
                // move.
                if (p->phase == Pointer::Phase::Stationary) p->phase = Pointer::Phase::Moved;
            }
            if (e.pointerId == primary) primaryPosition = e.position;
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = down.find(e.pointerId);
            if (it == down.end()) break;
            // It is no longer held, but its entry in pointers stays as Ended for this frame and is
            // missing from the next.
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
