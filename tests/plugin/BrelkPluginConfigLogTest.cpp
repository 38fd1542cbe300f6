// What the settings file's warnings write to the log: the name of an unknown setting is repeated only
// when it is shaped like a setting's name, so that an application key written on the wrong side of a
// '=' never reaches the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "plugin/BrelkPluginConfig.h"

namespace fs = std::filesystem;
using BrelkPlugin::BrelkPluginConfig;

namespace {

constexpr const char* kKey = "QZ7XK2M9RT4WB8NC1LDE";  // made up, of the shape of an application key

TEST(BrelkPluginConfigLog, UnknownSettingNamesOnlyWhenShapedLikeOne) {
    struct Case {
        const char* line;
        const char* logged;  // what the warning says
    };
    const std::string swapped = std::string(kKey) + " = analytics_key_android";
    const std::string inName = std::string("analytics_key_android ") + kKey + " =";
    const Case cases[] = {
        {"requets_timeout = 5", "unknown setting 'requets_timeout' ignored"},
        {swapped.c_str(), "an unknown setting ignored (its name is not shown)"},
        {inName.c_str(), "an unknown setting ignored (its name is not shown)"},
        {"12345678901234567890 = x", "an unknown setting ignored (its name is not shown)"},
    };
    std::string pattern = (fs::temp_directory_path() / "lexmora-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "plugin-settings.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(file) << "analytics_key_android = " << kKey << "\n" << c.line << "\n";
        engine::LogCapture log;
        ASSERT_TRUE(BrelkPluginConfig::Load(file));
        EXPECT_EQ(BrelkPluginConfig::Get("analytics_key_android"), kKey);
        EXPECT_TRUE(log.Contains(c.logged));
        for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(kKey), std::string::npos) << e.message;
    }
    BrelkPluginConfig::ResetToBuiltIn();
    fs::remove_all(pattern);
}

}  // namespace
