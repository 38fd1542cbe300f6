#pragma once
// The game's screen in a window: the whole window, whatever its shape, in the window's pixels (which a
// high-density display makes more than its units). Pure arithmetic, no window needed.
#include "engine/Math.h"

namespace engine {

struct WindowViewport {
    // The window in window units (what mouse positions are given in) and in pixels (what is drawn).
    int windowWidth = 0, windowHeight = 0;
    int width = 0, height = 0;

    // A window point (window units, top-left origin, y down) in screen pixels (lower-left origin, y up).
    // Points outside the window (a drag that left it) land outside 0..width / 0..height; they are not
    // clamped.
    Vector2 FromWindow(float windowX, float windowY) const {
        const float kx = windowWidth > 0 ? float(width) / windowWidth : 1.f;
        const float ky = windowHeight > 0 ? float(height) / windowHeight : 1.f;
        return {windowX * kx, height - windowY * ky};
    }
    // A point normalised to the window (0..1 on both axes, top-left origin), as touch fingers report.
    Vector2 FromNormalised(float nx, float ny) const { return {nx * width, height - ny * height}; }
    Vector2Int Size() const { return {width, height}; }
};

// The viewport of a window of windowWidth x windowHeight units drawn in outputWidth x outputHeight
// pixels. An output size that cannot be had (0 or less) is taken to be the window's size; an empty
// window gives an empty viewport.
WindowViewport ComputeWindowViewport(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

}  // namespace engine
