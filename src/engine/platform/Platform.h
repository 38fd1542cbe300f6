#pragma once
// The services that differ between the desktop and the browser, behind small interfaces. The program
// installs one set at start-up (the desktop set lives in src/platform/desktop, the browser brings its
// own); the engine's facades (PlayerPrefs, WebRequest, Application's persistent folder) use whatever is
// installed. Game code never sees these interfaces.
#include <memory>

namespace engine {

class KeyValueStore;
class HttpClient;
class PersistentFiles;
class Clock;

struct PlatformServices {
    // Makes the store behind the preferences (one per opened store).
    std::shared_ptr<class KeyValueStoreFactory> keyValueStores;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<PersistentFiles> files;
    std::shared_ptr<Clock> clock;
};

class Platform {
public:
    // Replaces the installed services (main thread, before the engine starts or between engines).
    static void Install(PlatformServices services);
    // The installed services; a member is empty when nothing of that kind was installed.
    static const PlatformServices& Services();
};

}  // namespace engine
