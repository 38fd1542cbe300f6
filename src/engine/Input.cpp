/*
 * Answers input queries from the current engine's state of this frame, which InputState has worked
 * out beforehand. With no engine they read a default state with no pointers, keys or text, so
 * callers need no check.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {
namespace {
const InputState& state() {
    static const InputState empty;
    return Engine::Current() ? Engine::Current()->GetInput() : empty;
}
}  // namespace

bool Input::GetPointerDown() { return state().primaryDown; }
// Counts the release frame as held, so a press and release within one frame still reads true here.
bool Input::GetPointer() { return state().primary >= 0 || state().primaryUp; }
bool Input::GetPointerUp() { return state().primaryUp; }
Vector2 Input::PointerPosition() { return state().primaryPosition; }
// Refers to the live list, which the next BeginFrame rebuilds; copy it to keep it longer.
const std::vector<Pointer>& Input::Pointers() { return state().pointers; }
int Input::PointerCount() { return static_cast<int>(state().pointers.size()); }
bool Input::BackPressed() { return state().back; }
bool Input::GetKeyDown(KeyCode key) {
    auto& k = state().keys;
    return std::find(k.begin(), k.end(), static_cast<int>(key)) != k.end();
}
const std::string& Input::TypedText() { return state().text; }
const std::vector<InputEvent>& Input::FrameEvents() { return state().events; }
void Input::Inject(const InputEvent& e) {
    if (Engine::Current()) Engine::Current()->InjectEvent(e);
}

}  // namespace engine
