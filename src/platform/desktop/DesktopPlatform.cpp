#include "platform/desktop/DesktopPlatform.h"

#include "platform/desktop/FfmpegVideoDecoderFactory.h"
#include "platform/desktop/PosixPersistentFiles.h"
#include "platform/desktop/SqliteKeyValueStoreFactory.h"
#include "platform/desktop/SystemClock.h"

namespace engine::desktop {

PlatformServices MakeDesktopServices() {
    PlatformServices s;
    // Each service's desktop implementation is filled in here.
    s.keyValueStores = std::make_shared<SqliteKeyValueStoreFactory>();
    s.files = std::make_shared<PosixPersistentFiles>();
    s.clock = std::make_shared<SystemClock>();
    s.video = std::make_shared<FfmpegVideoDecoderFactory>();
    return s;
}

void InstallDesktopPlatform() {
    Platform::Install(MakeDesktopServices());
}

}  // namespace engine::desktop
