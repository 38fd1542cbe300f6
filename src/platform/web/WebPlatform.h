#pragma once
// The browser's platform services: preferences in the page's local storage, HTTP through fetch, the
// persistent folder in the browser's storage (IndexedDB), the system clock, zip archives read by
// ZipArchiveReader (zlib's inflate), videos in the page's video elements
// (WebVideoDecoderFactory).
#include "engine/platform/Platform.h"

namespace engine::web {

// The local storage entry that holds the preferences.
constexpr const char* kPrefsLocation = "lexmora-prefs";

PlatformServices MakeWebServices();
void InstallWebPlatform();

}  // namespace engine::web
