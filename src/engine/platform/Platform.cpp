#include "engine/platform/Platform.h"

#include "engine/MainThreadDispatcher.h"

namespace engine {
namespace {
// The services may still queue work for the main thread while they stop at exit (a network worker
// ending): the dispatcher's queue is made before this set is complete, and so outlives it.
struct Installed {
    Installed() { MainThreadDispatcher::Pending(); }
    PlatformServices services;
};

PlatformServices& installed() {
    static Installed s;
    return s.services;
}
}  // namespace

void Platform::Install(PlatformServices services) { installed() = std::move(services); }
const PlatformServices& Platform::Services() { return installed(); }

}  // namespace engine
