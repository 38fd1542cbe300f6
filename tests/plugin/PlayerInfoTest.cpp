// Player records across two runs of the app, and the conversions of DateTimeExtension.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "plugin/DateTimeExtension.h"
#include "plugin/PlayerInfo.h"
#include "plugin/PluginPrefab.h"
#include "support/Harness.h"

namespace {

using Library::Extensions::DateTime;
using Library::Extensions::DateTimeExtension;
using namespace std::chrono;
namespace fs = std::filesystem;

DateTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, int us = 0) {
    local_days ld{year(y) / month(mo) / day(d)};
    return DateTime(duration_cast<microseconds>(ld.time_since_epoch()) + hours(h) + minutes(mi) + seconds(s) +
                    microseconds(us));
}

class PlayerInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lexmora-playerinfo-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One run of the app: the store of dir opened at the given wall clock.
    template <class F>
    void Run(double wallClock, F&& body) {
        engine::HarnessOptions o;
        o.dataDir = dir;
        engine::Harness h(o);
        h.SetWallClock(wallClock);
        body(h);
    }

    fs::path dir;
};

TEST_F(PlayerInfoTest, SecondRunSeesTheFirstAsTheLastLaunch) {
    const double t1 = 1700000000, t2 = 1700086400.75;
    std::string firstUser, firstCurrentText;
    DateTime firstCurrent{};
    Run(t1, [&](engine::Harness&) {
        PlayerInfo p("org.example.lexmora", "1.0");
        EXPECT_EQ(p.firstLaunchTime(), p.currentLaunchTime());
        EXPECT_EQ(p.lastLaunchTime(), p.currentLaunchTime());
        EXPECT_EQ(DateTimeExtension::ToUnixTime(p.currentLaunchTime()), 1700000000);
        EXPECT_EQ(p.firstLaunchVersion(), "1.0");
        EXPECT_EQ(p.lastLaunchVersion(), "1.0");
        EXPECT_EQ(p.userID().size(), 36u);
        firstUser = p.userID();
        firstCurrent = p.currentLaunchTime();
    });
    Run(t2, [&](engine::Harness&) {
        PlayerInfo p("org.example.lexmora", "1.1");  // the app was updated between the runs
        EXPECT_EQ(p.userID(), firstUser);
        EXPECT_EQ(p.firstLaunchTime(), firstCurrent);
        EXPECT_EQ(p.lastLaunchTime(), firstCurrent);
        EXPECT_EQ(DateTimeExtension::ToUnixTime(p.currentLaunchTime()), 1700086400);
        EXPECT_EQ(p.firstLaunchVersion(), "1.0");
        EXPECT_EQ(p.lastLaunchVersion(), "1.0");
        EXPECT_EQ(p.currentLaunchVersion(), "1.1");
        EXPECT_EQ(engine::PlayerPrefs::GetString("lastLaunchTime"), DateTimeExtension::ToText(firstCurrent));
    });
}

TEST_F(PlayerInfoTest, StoredTimesThatNoLongerParseFallBackToNow) {
    Run(1700000000, [&](engine::Harness&) { PlayerInfo p("org.example.lexmora", "1.0"); });
    Run(1700000000, [&](engine::Harness&) {
        engine::PlayerPrefs::SetString("firstLaunchTime", "13/31/2023 25:61");
        engine::PlayerPrefs::SetString("currentLaunchTime", "");
        engine::PlayerPrefs::Save();
    });
    Run(1800000000, [&](engine::Harness& h) {
        PlayerInfo p("org.example.lexmora", "1.0");
        EXPECT_EQ(p.firstLaunchTime(), p.currentLaunchTime());
        EXPECT_EQ(p.lastLaunchTime(), p.currentLaunchTime());
        EXPECT_EQ(DateTimeExtension::ToUnixTime(p.currentLaunchTime()), 1800000000);
        EXPECT_TRUE(h.Log().Contains("firstLaunchTime"));
        EXPECT_EQ(engine::PlayerPrefs::GetString("firstLaunchTime"), DateTimeExtension::ToText(p.currentLaunchTime()));
    });
}

TEST(DateTimeExtensionTest, ToUnixTimeTruncatesTowardZero) {
    struct Case {
        DateTime date;
        int64_t expected;
    };
    const Case cases[] = {
        {at(1970, 1, 1, 0, 0, 1), 1},
        {at(1969, 12, 31, 23, 59, 59, 500000), 0},
        {at(1969, 12, 31, 23, 59, 58, 500000), -1},
        {at(1970, 1, 1, 0, 0, 1, 999999), 1},
        {at(2023, 11, 14, 22, 13, 20), 1700000000},
        {at(1, 1, 1, 0, 0, 0), -62135596800},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeExtension::ToUnixTime(c.date), c.expected) << DateTimeExtension::ToLogText(c.date);
}

TEST(DateTimeExtensionTest, FromUnixTimeOfTextFallsBackToTheDefault) {
    engine::LogCapture log;
    const DateTime def = at(2000, 1, 1, 12, 0, 0);
    EXPECT_EQ(DateTimeExtension::FromUnixTime("abc", def), def);
    EXPECT_EQ(DateTimeExtension::FromUnixTime("", def), def);
    EXPECT_EQ(DateTimeExtension::FromUnixTime("12 ", def), def);
    EXPECT_EQ(DateTimeExtension::FromUnixTime("99999999999999999999", def), def);  // not a 64-bit integer
    EXPECT_EQ(log.Count(""), 0);
    EXPECT_EQ(DateTimeExtension::FromUnixTime("1700000000", def), at(2023, 11, 14, 22, 13, 20));
    EXPECT_EQ(DateTimeExtension::FromUnixTime("-1", def), at(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateTimeExtension::FromUnixTime("300000000000", def), def);  // beyond the year 9999
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, engine::LogType::Exception);
}

}  // namespace

namespace {

// The plugin brings the run's launch record up to date at every start of the app.
TEST_F(PlayerInfoTest, EveryStartOfThePluginRecordsTheLaunch) {
    const double t1 = 1700000000, t2 = 1700003600;
    for (double t : {t1, t2}) {
        Run(t, [&](engine::Harness& h) {
            h.BuildScene([](engine::Scene&) { BrelkPlugin::PluginPrefab::Create(); });
            h.Step();
            const PlayerInfo& p = PlayerInfo::GetPlayerInfo();
            EXPECT_EQ(DateTimeExtension::ToUnixTime(p.currentLaunchTime()), static_cast<int64_t>(t));
            EXPECT_EQ(DateTimeExtension::ToUnixTime(p.lastLaunchTime()), static_cast<int64_t>(t1));
            EXPECT_EQ(DateTimeExtension::ToUnixTime(p.firstLaunchTime()), static_cast<int64_t>(t1));
            EXPECT_EQ(engine::PlayerPrefs::GetString("currentLaunchTime"),
                      DateTimeExtension::ToText(p.currentLaunchTime()));
        });
    }
}

}  // namespace
