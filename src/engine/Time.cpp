/*
 * Answers time questions from the current engine, the installed platform clock or the standard
 * library's clocks. The frame values are zero when no engine is current, while the wall clock and
 * the real clock fall through to the next source that exists.
 */
#include "engine/Time.h"

#include <chrono>
#include <cmath>

#include "engine/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"

namespace engine {

float Time::DeltaTime() {
    return Engine::Current() ? Engine::Current()->DeltaTime() : 0.f;
}
double Time::TimeSinceStart() {
    return Engine::Current() ? Engine::Current()->NowNanos() / 1e9 : 0.0;
}
int64_t Time::TimeNanos() {
    return Engine::Current() ? Engine::Current()->NowNanos() : 0;
}
int64_t Time::FrameCount() {
    return Engine::Current() ? Engine::Current()->FrameCount() : 0;
}
double Time::LocalUnixTime() {
    if (Engine::Current()) return Engine::Current()->GetBackend().LocalUnixTime();
    if (const auto& clock = Platform::Services().clock) return clock->LocalUnixTime();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
int64_t Time::LocalUnixSeconds() {
    // Rounds down rather than toward zero, so a time of -0.5 gives second -1, where the cast alone
    // would give 0.
    return static_cast<int64_t>(std::floor(LocalUnixTime()));
}
double Time::RealtimeSinceStartup() {
    if (const auto& clock = Platform::Services().clock) return clock->NanosSinceStart() / 1e9;
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
