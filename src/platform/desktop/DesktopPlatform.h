#pragma once
// The desktop's platform services: SQLite preferences, libcurl HTTP, POSIX files, the system clock,
// FFmpeg video decoding.
#include "engine/platform/Platform.h"

namespace engine::desktop {

PlatformServices MakeDesktopServices();
// Installs MakeDesktopServices() with engine::Platform::Install.
void InstallDesktopPlatform();

}  // namespace engine::desktop
