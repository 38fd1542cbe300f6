#pragma once
// The desktop's platform services: SQLite preferences, libcurl HTTP, POSIX files, the system clock,
// FFmpeg video decoding, libzip archives.
#include "engine/platform/Platform.h"

namespace engine::desktop {

// A new set of desktop services.
PlatformServices MakeDesktopServices();
// Installs the process's one set of desktop services with engine::Platform::Install. Idempotent:
// every call installs the same services (made at the first call), so the program, the test harness
// and a test may each call it.
void InstallDesktopPlatform();

}  // namespace engine::desktop
