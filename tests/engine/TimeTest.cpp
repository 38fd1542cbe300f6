// The frame clock and the local wall clock on the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/EngineTestSupport.h"
#include "engine/PlatformTestSupport.h"
#include "engine/Time.h"

using engine::Harness;
using engine::Time;

namespace {

TEST(Time, FrameClockStepsOneSixtiethOfASecondAFrame) {
    Harness h;
    h.Step();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(Time::TimeNanos(), 0);
    EXPECT_EQ(Time::DeltaTime(), 0.f);
    // The first frame is at time 0, so frame 61 is 60 steps later. The sum must be exactly one
    // second, though a sixtieth is no whole number of nanoseconds: 60 steps rounded to 16,666,667
    // would give 1,000,000,020.
    h.Step(60);
    EXPECT_EQ(Time::FrameCount(), 61);
    EXPECT_EQ(Time::TimeNanos(), 1'000'000'000);
    EXPECT_NEAR(Time::DeltaTime(), 1.f / 60, 1e-6);
    h.StepSeconds(2.5);
    EXPECT_EQ(Time::TimeNanos(), 3'500'000'000);
}

struct WallCase {
    double setTo;
    double stepSeconds;
    int64_t expected;
};

class WallClock : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallClock, AdvancesWithVirtualTime) {
    const auto tc = GetParam();
    Harness h;
    // Moves the frame clock off zero first, so the wall clock must count from the moment it is
    // set, not from the start of the engine.
    h.Step(7);
    h.SetWallClock(tc.setTo);
    EXPECT_EQ(Time::LocalUnixSeconds(), static_cast<int64_t>(std::floor(tc.setTo)));
    h.StepSeconds(tc.stepSeconds);
    EXPECT_EQ(Time::LocalUnixSeconds(), tc.expected);
    EXPECT_NEAR(Time::LocalUnixTime(), tc.setTo + tc.stepSeconds, 1e-6);
}

// Whole seconds are rounded down after adding: 1,699,999,999.9 + 2.5 is 1,700,000,002.4, which
// gives ...002, while .5 + .5 just reaches the next second.
INSTANTIATE_TEST_SUITE_P(Cases, WallClock,
                         ::testing::Values(WallCase{1'700'000'000, 0, 1'700'000'000},
                                           WallCase{1'700'000'000, 1, 1'700'000'001},
                                           WallCase{1'700'000'000, 90, 1'700'000'090},
                                           WallCase{1'700'000'000.5, 0.5, 1'700'000'001},
                                           WallCase{1'699'999'999.9, 2.5, 1'700'000'002}));

TEST(Time, WallClockSetBeforeTheFirstFrame) {
    Harness h;
    h.SetWallClock(1000);
    // 61 frames are only 60 steps of time, as the first one adds none, so the clock gains one
    // second.
    h.Step(61);
    EXPECT_EQ(Time::LocalUnixSeconds(), 1001);
}

TEST(Time, RealClockAndWallClockWithoutAnEngineComeFromTheInstalledClock) {
    auto clock = std::make_shared<enginetest::ManualClock>();
    engine::PlatformServices services;
    services.clock = clock;
    enginetest::ScopedPlatform platform(services);

    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 5.0);
    clock->Advance(1.5);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 6.5);
    EXPECT_DOUBLE_EQ(Time::LocalUnixTime(), 1'700'000'000.25);
    EXPECT_EQ(Time::LocalUnixSeconds(), 1'700'000'000);

    // While an engine runs, the wall clock is the backend's; the real clock stays the installed one.
    Harness h;
    // Starts from the services in place while the harness is up and changes only the clock, so the
    // others stay as they are.
    engine::PlatformServices withEngine = engine::Platform::Services();
    withEngine.clock = clock;
    engine::Platform::Install(withEngine);
    h.SetWallClock(1000);
    EXPECT_EQ(Time::LocalUnixSeconds(), 1000);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 6.5);
}

}  // namespace
