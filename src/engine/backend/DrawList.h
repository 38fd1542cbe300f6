#pragma once
// What the engine hands a backend to draw each frame, in hierarchy order.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct DrawCommand {
    enum class Kind { Image, Text, Line };
    Kind kind = Kind::Image;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor = Color::White();
};

}  // namespace engine
