#include "platform/desktop/DesktopPlatform.h"

#include "platform/desktop/CurlHttpClient.h"

namespace engine::desktop {

PlatformServices MakeDesktopServices() {
    PlatformServices s;
    // Each service's desktop implementation is filled in here.
    s.http = std::make_shared<CurlHttpClient>();
    return s;
}

void InstallDesktopPlatform() {
    // Platform's own set first, so that this one is made after it and let go of before it at exit.
    Platform::Services();
    // One set for the whole process: calling this again installs the same services, and so does
    // not start a second network worker or open a second store.
    static const PlatformServices desktop = MakeDesktopServices();
    Platform::Install(desktop);
}

}  // namespace engine::desktop
