#include "platform/desktop/SystemClock.h"

#include <chrono>
#include <ctime>

namespace engine::desktop {
namespace {

// Taken while the program starts (static initialisation), shared by every SystemClock.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

int64_t SystemClock::NanosSinceStart() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - kStart)
        .count();
}

double SystemClock::LocalUnixTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t t = ts.tv_sec;
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<double>(t + local.tm_gmtoff) + ts.tv_nsec / 1e9;
}

}  // namespace engine::desktop
