#pragma once
// The desktop backend: an SDL2 window, drawing, sound, mouse and touch.
#include <memory>
#include <string>

#include "engine/backend/Backend.h"

namespace engine {

struct SdlOptions {
    std::string title = "Lexmora";
    int width = 540;   // window size in pixels; the design is 1080 x 1920, scaled to fit
    int height = 960;
    bool fullscreen = false;
};

// A window backend, or nullptr (with the reason in error) when no window can be opened.
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options, std::string& error);

}  // namespace engine
