#pragma once
// Time of the frame loop, from the backend's clock.
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds between the previous frame and this one (capped, so a stall does not leap the game ahead).
    static float DeltaTime();
    // Frame clock: seconds since start, as of the start of this frame.
    static double TimeSinceStart();
    static int64_t TimeNanos();
    // Frames begun since start (the first frame is 1).
    static int64_t FrameCount();
    // The local wall clock in whole seconds since 1970-01-01 00:00:00 (local time counted as universal),
    // from the backend while an engine runs, else from the installed Clock.
    static int64_t LocalUnixSeconds();
    // The same with its fraction of a second.
    static double LocalUnixTime();
    // Seconds since the program started, of the real clock (the installed Clock).
    static double RealtimeSinceStartup();
};

}  // namespace engine
