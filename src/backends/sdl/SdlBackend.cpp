#include "backends/sdl/SdlBackend.h"

namespace engine {

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions&, std::string& error) {
    error = "the window backend is not available in this build";
    return nullptr;
}

}  // namespace engine
