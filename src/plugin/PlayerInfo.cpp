/*
 * Keeps the launch history by shifting it one step each time a PlayerInfo is constructed: the
 * constructor reads the store, writes the new state back and saves. The static functions hold one
 * such record for the run, and GetPlayerData combines it with system and screen details into form
 * fields. Because constructing writes, an extra PlayerInfo counts as an extra launch.
 */
#include "plugin/PlayerInfo.h"

#include <sys/utsname.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/localization/SystemLanguage.h"

using Library::Extensions::DateTimeExtension;
using engine::PlayerPrefs;

namespace {

// A stored time, or now when there is none; a stored time that no longer reads (a damaged store, an
// older format) is reported and replaced by now.
PlayerInfo::DateTime storedTime(const std::string& key, PlayerInfo::DateTime now) {
    // Tested separately so that a first launch, with nothing stored, passes without the warning
    // below.
    if (!PlayerPrefs::HasKey(key)) return now;
    std::string text = PlayerPrefs::GetString(key, "");
    if (auto t = DateTimeExtension::Parse(text)) return *t;
    engine::Debug::LogWarning("PlayerInfo: the stored " + key + " can't be read as a date; using the time of this launch");
    return now;
}

// An empty stored version counts as missing, so the current one takes its place.
std::string storedVersion(const std::string& key, const std::string& current) {
    std::string v = PlayerPrefs::GetString(key, "");
    return v.empty() ? current : v;
}

}  // namespace

namespace {
std::unique_ptr<const PlayerInfo>& runRecord() {
    static std::unique_ptr<const PlayerInfo> record;
    return record;
}
}  // namespace

const PlayerInfo& PlayerInfo::GetPlayerInfo() {
    // A record made here already writes a launch. If RecordLaunch runs afterwards, it takes that
    // launch as the previous one, so RecordLaunch belongs first.
    if (!runRecord()) runRecord() = std::make_unique<const PlayerInfo>();
    return *runRecord();
}

const PlayerInfo& PlayerInfo::RecordLaunch() {
    // The new record replaces and destroys the old one, so references obtained earlier must not be
    // used after this call.
    runRecord() = std::make_unique<const PlayerInfo>();
    return *runRecord();
}

PlayerInfo::PlayerInfo() : PlayerInfo(BrelkPlugin::BrelkPluginConfig::PACKAGE_NAME(), engine::Application::Version()) {}

PlayerInfo::PlayerInfo(std::string bundleIdentifier, std::string appVersion) : bundleIdentifier_(std::move(bundleIdentifier)) {
    userID_ = PlayerPrefs::GetString("userID", "");
    if (userID_.empty()) userID_ = NewGuid();

    // Whole seconds, as the store keeps them, so that the next run reads back exactly this launch.
    DateTime now = std::chrono::floor<std::chrono::seconds>(DateTimeExtension::Now());

    firstLaunchTime_ = storedTime("firstLaunchTime", now);
    firstLaunchVersion_ = storedVersion("firstLaunchVersion", appVersion);
    // What the store calls the current launch is the previous one for this run, so it must be read
    // before it is overwritten below. After launches at 9:00 and 10:00, one at 11:00 reads 10:00
    // here and then stores 11:00 as current. On a first launch all three times are equal.
    lastLaunchTime_ = storedTime("currentLaunchTime", now);
    lastLaunchVersion_ = storedVersion("currentLaunchVersion", appVersion);

    PlayerPrefs::SetString("userID", userID_);
    PlayerPrefs::SetString("firstLaunchTime", DateTimeExtension::ToText(firstLaunchTime_));
    PlayerPrefs::SetString("firstLaunchVersion", firstLaunchVersion_);
    PlayerPrefs::SetString("lastLaunchTime", DateTimeExtension::ToText(lastLaunchTime_));
    PlayerPrefs::SetString("lastLaunchVersion", lastLaunchVersion_);

    currentLaunchTime_ = now;
    // Moved from only now, because the version fallbacks above still needed it.
    currentLaunchVersion_ = std::move(appVersion);
    PlayerPrefs::SetString("currentLaunchTime", DateTimeExtension::ToText(currentLaunchTime_));
    PlayerPrefs::SetString("currentLaunchVersion", currentLaunchVersion_);
    PlayerPrefs::Save();
}

PlayerInfo::WebForm PlayerInfo::GetPlayerData() const {
    utsname u{};
    std::string model = "desktop", os = "unknown";
    // If uname fails, the defaults set above go into the form.
    if (uname(&u) == 0) {
        model = std::string("desktop ") + u.machine;
        os = std::string(u.sysname) + " " + u.release;
    }
    // Orientation follows from these sizes: 1280 by 720 gives LandscapeLeft, while a square window
    // counts as Portrait.
    int w = engine::Screen::Width(), h = engine::Screen::Height();
    return {
        {"userID", userID_},
        {"bundleIdentifier", bundleIdentifier_},
        {"appVersion", currentLaunchVersion_},
        {"localization", BrelkPlugin::Localization::SystemLanguage::EnglishName()},
        {"deviceModel", model},
        // The desktop gives no device identifier to apps; the platform's word for that is "n/a".
        {"deviceUniqueIdentifier", "n/a"},
        {"operatingSystem", os},
        {"orientation", h >= w ? "Portrait" : "LandscapeLeft"},
        {"screenWidthInPixels", std::to_string(w)},
        {"screenHeightInPixels", std::to_string(h)},
        {"os", "android"},
    };
}

std::string PlayerInfo::NewGuid() {
    std::random_device rd;
    // Two draws of the random device are joined to fill the 64-bit seed.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    uint64_t a = gen(), b = gen();
    // The low 16 bits of a print as the third group, and its first digit is forced to 4: abcd
    // becomes 4bcd. In b the top two bits become 10, so the fourth group starts with 8, 9, a or b.
    a = (a & ~0xF000ULL) | 0x4000ULL;                              // version 4
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;       // variant 1
    char buf[40];
    // The text takes 36 characters and a terminator, which fits buf. The shifts cut a into 32, 16
    // and 16 bits and b into 16 and 48.
    std::snprintf(buf, sizeof buf, "%08llx-%04llx-%04llx-%04llx-%012llx", static_cast<unsigned long long>(a >> 32),
                  static_cast<unsigned long long>((a >> 16) & 0xFFFF), static_cast<unsigned long long>(a & 0xFFFF),
                  static_cast<unsigned long long>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return buf;
}
