#pragma once
// Pointer input (mouse and touch fingers, with ids), the first pointer's press, hold and release in this
// frame, the back key, keys and typed text. Positions in screen pixels, origin lower left, y up.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/backend/InputEvent.h"

namespace engine {

struct Pointer {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    Vector2 position;
    Phase phase = Phase::Began;
};

class Input {
public:
    // The first pointer: the one that went down while no first pointer was held (the mouse, or the finger
    // that touched first; a finger still down when the first pointer lifts does not take its place).
    static bool GetPointerDown();  // pressed in this frame
    static bool GetPointer();      // held
    static bool GetPointerUp();    // released in this frame
    static Vector2 PointerPosition();

    // Every pointer down in this frame or released in it.
    static const std::vector<Pointer>& Pointers();
    static int PointerCount();

    static bool BackPressed();  // the back key, in this frame
    static bool GetKeyDown(KeyCode key);
    static const std::string& TypedText();  // text typed in this frame

    // The raw events of this frame, in order (for the UI's event routing).
    static const std::vector<InputEvent>& FrameEvents();

    // Queues an event made by the program itself (a self-playing driver) for the next frame's input,
    // whatever the backend.
    static void Inject(const InputEvent& e);
};

}  // namespace engine
