#include "platform/desktop/DesktopPlatform.h"

namespace engine::desktop {

PlatformServices MakeDesktopServices() {
    PlatformServices s;
    // Each service's desktop implementation is filled in here.
    return s;
}

void InstallDesktopPlatform() { Platform::Install(MakeDesktopServices()); }

}  // namespace engine::desktop
