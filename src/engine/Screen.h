#pragma once
#include "engine/Math.h"

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
};

}  // namespace engine
