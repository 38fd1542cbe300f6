#pragma once
// A small record of the installation: a random user id, and the times and app versions of the first,
// the previous and the current launch, kept in the preference store. One per run of the app.
#include <string>
#include <utility>
#include <vector>

#include "plugin/DateTimeExtension.h"

class PlayerInfo {
public:
    using DateTime = Library::Extensions::DateTime;
    using WebForm = std::vector<std::pair<std::string, std::string>>;

    // The run's record: the one RecordLaunch made, or one made on first use.
    static const PlayerInfo& GetPlayerInfo();
    // Reads the stored record and writes this launch into it; the plugin manager calls it at its start-up,
    // once per start of the app.
    static const PlayerInfo& RecordLaunch();

    // Reads the stored record and writes this launch into it (and saves the store): the app's package
    // identifier and version from the settings and the engine.
    PlayerInfo();
    // The same for a given identifier and version (an update between runs is a new version).
    PlayerInfo(std::string bundleIdentifier, std::string appVersion);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& userID() const { return userID_; }
    DateTime firstLaunchTime() const { return firstLaunchTime_; }
    DateTime lastLaunchTime() const { return lastLaunchTime_; }
    DateTime currentLaunchTime() const { return currentLaunchTime_; }
    const std::string& firstLaunchVersion() const { return firstLaunchVersion_; }
    const std::string& lastLaunchVersion() const { return lastLaunchVersion_; }
    const std::string& currentLaunchVersion() const { return currentLaunchVersion_; }

    // The player and device as web form fields, in the order a server expects them.
    WebForm GetPlayerData() const;

    // 32 random lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 (a version-4 GUID).
    static std::string NewGuid();

private:
    std::string bundleIdentifier_;
    std::string userID_;
    DateTime firstLaunchTime_{}, lastLaunchTime_{}, currentLaunchTime_{};
    std::string firstLaunchVersion_, lastLaunchVersion_, currentLaunchVersion_;
};
