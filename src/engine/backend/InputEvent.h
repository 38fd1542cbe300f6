#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {

// One event from the backend. Positions are in screen pixels, origin at the lower left, y up.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, Back, KeyDown, TextInput, Quit, Pause, Resume, Resize };
    Type type = Type::PointerDown;
    int pointerId = 0;
    Vector2 position;
    int key = 0;        // KeyCode for KeyDown
    std::string text;   // UTF-8 for TextInput

    static InputEvent Of(Type t, int pointerId = 0, Vector2 position = {}) {
        InputEvent e;
        e.type = t;
        e.pointerId = pointerId;
        e.position = position;
        return e;
    }
};

// Keys a game reads (beyond text typed).
enum class KeyCode { None = 0, Escape, Back, Backspace, Return, Delete, Left, Right, Home, End, Tab, F11 };

}  // namespace engine
