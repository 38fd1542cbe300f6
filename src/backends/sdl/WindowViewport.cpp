#include "backends/sdl/WindowViewport.h"

namespace engine {

WindowViewport ComputeWindowViewport(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    WindowViewport v;
    if (windowWidth <= 0 || windowHeight <= 0) return v;
    v.windowWidth = windowWidth;
    v.windowHeight = windowHeight;
    const bool output = outputWidth > 0 && outputHeight > 0;
    v.width = output ? outputWidth : windowWidth;
    v.height = output ? outputHeight : windowHeight;
    return v;
}

}  // namespace engine
