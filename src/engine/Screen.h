#pragma once
#include "engine/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

class Screen {
public:
    // Portrait when the screen is at least as high as it is wide.
    static ScreenOrientation Orientation();
    static int Width();
    static int Height();
    static Rect SafeArea();
};

}  // namespace engine
