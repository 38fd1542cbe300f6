#pragma once
// Fitting the game's portrait screen into a window of any shape: the largest rectangle of the design
// aspect that fits, centred, with bars on the two other sides. Pure arithmetic, no window needed.
#include "engine/Math.h"

namespace engine {

struct Letterbox {
    // The viewport in window pixels, measured from the window's top-left corner (y down).
    int x = 0, y = 0, width = 0, height = 0;

    // A window point (pixels, top-left origin, y down) in viewport pixels (lower-left origin, y up).
    // Points in the bars land outside 0..width / 0..height; they are not clamped.
    Vector2 WindowToViewport(float windowX, float windowY) const {
        return {windowX - x, (y + height) - windowY};
    }
    // A point normalised to the window (0..1 on both axes, top-left origin), as touch fingers report.
    Vector2 NormalisedToViewport(float nx, float ny, int windowWidth, int windowHeight) const {
        return WindowToViewport(nx * windowWidth, ny * windowHeight);
    }
    Vector2Int Size() const { return {width, height}; }
};

// The letterbox of a window of windowWidth x windowHeight pixels for a design of aspect
// aspectWidth : aspectHeight (1080 : 1920 for the game). The viewport is never empty while the window
// is not: a 1-pixel window still gets a 1-pixel viewport.
Letterbox ComputeLetterbox(int windowWidth, int windowHeight, int aspectWidth = 1080, int aspectHeight = 1920);

}  // namespace engine
