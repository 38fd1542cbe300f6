#include "backends/sdl/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Letterbox ComputeLetterbox(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return box;
    // Compare windowWidth / windowHeight with aspectWidth / aspectHeight in integers, so that a window
    // of exactly the design aspect gets no bars from rounding.
    int64_t lhs = int64_t(windowWidth) * aspectHeight;
    int64_t rhs = int64_t(windowHeight) * aspectWidth;
    if (lhs > rhs) {
        // Wider than the design: full height, bars left and right.
        box.height = windowHeight;
        box.width = int((int64_t(windowHeight) * aspectWidth + aspectHeight / 2) / aspectHeight);
    } else {
        // Taller (or the same): full width, bars above and below.
        box.width = windowWidth;
        box.height = int((int64_t(windowWidth) * aspectHeight + aspectWidth / 2) / aspectWidth);
    }
    box.width = std::clamp(box.width, 1, windowWidth);
    box.height = std::clamp(box.height, 1, windowHeight);
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

}  // namespace engine
