#include "engine/platform/Platform.h"

namespace engine {
namespace {
PlatformServices& installed() {
    static PlatformServices s;
    return s;
}
}  // namespace

void Platform::Install(PlatformServices services) { installed() = std::move(services); }
const PlatformServices& Platform::Services() { return installed(); }

}  // namespace engine
