#pragma once
#include <filesystem>
#include <string>

namespace engine {

class Application {
public:
    static std::string Version();
    // The user's data folder (preferences, caches).
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Ends the frame loop after this frame.
    static void Quit();
    static bool IsQuitting();
    static bool OpenURL(const std::string& url);
    static bool IsHeadless();
    // Between the backend's Pause event (the app went to the background or lost focus) and its Resume.
    static bool IsPaused();
};

}  // namespace engine
