#pragma once
// Helpers for tests that install platform services of their own: a real clock the test moves by
// hand, and a guard that puts the services installed before it back.
#include <cstdint>

#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"

namespace enginetest {

class ManualClock : public engine::Clock {
public:
    int64_t NanosSinceStart() override { return nanos; }
    double LocalUnixTime() override { return wall; }
    void Advance(double seconds) { nanos += static_cast<int64_t>(seconds * 1e9); }
    double Seconds() const { return nanos / 1e9; }

    int64_t nanos = 5'000'000'000;
    double wall = 1'700'000'000.25;
};

// Installs services for the scope of a test and restores the ones before.
class ScopedPlatform {
public:
    explicit ScopedPlatform(engine::PlatformServices services) : saved_(engine::Platform::Services()) {
        engine::Platform::Install(std::move(services));
    }
    ~ScopedPlatform() { engine::Platform::Install(saved_); }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    engine::PlatformServices saved_;
};

}  // namespace enginetest
