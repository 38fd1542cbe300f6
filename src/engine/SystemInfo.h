#pragma once
// Facts about the device the game runs on, as far as a program may read them without asking anyone:
// model, kind of device, operating system, memory, processor and graphics device. Nothing here names the
// person using it (no host or user name, no serial numbers). Tests can fix the answer.
#include <optional>
#include <string>

namespace engine {

class SystemInfo {
public:
    struct Facts {
        std::string deviceModel;
        // "Handheld", "Console", "Desktop" or "Unknown", as the platform names its kinds of device.
        std::string deviceType;
        std::string operatingSystem;
        // Megabytes; 0 when unknown.
        int systemMemorySize = 0;
        std::string processorType;
        std::string graphicsDeviceName;
        // Megabytes; 0 when unknown (a desktop program is not told).
        int graphicsMemorySize = 0;
    };

    // The facts of this device (read once, except the graphics device, which is the running backend's),
    // or the override.
    static Facts Get();
    // A fixed answer instead of the device's (none: the device's again).
    static void SetOverride(std::optional<Facts> facts);
};

}  // namespace engine
