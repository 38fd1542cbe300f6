#pragma once
// The real clock of the device. The frame clock comes from the backend (virtual in headless runs);
// this one is for what must follow real time: Time::RealtimeSinceStartup, the wall clock when no
// engine runs, and the retry pacing of preference saves.
#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds since the program started, monotonic: never goes back, not moved by changes of the
    // wall clock. Any thread.
    virtual int64_t NanosSinceStart() = 0;
    // The local wall clock (local time counted as universal), seconds with fraction since 1970.
    virtual double LocalUnixTime() = 0;
};

}  // namespace engine
