#pragma once
// The plugin's deployment settings: the addresses of its servers, the support mail address, the
// application keys of the usage-statistics service, the internet-check sites and the limits of its
// requests.
//
// Every setting has a built-in value; the settings file (content/plugin-settings.ini, "key = value"
// lines, '#' comments) replaces them, and the command line (--set key=value) replaces those. A
// settings file that is damaged (unreadable, too large, not UTF-8, a line that is no assignment) is
// reported in the log and ignored as a whole; a value that does not suit its setting is reported
// and that setting keeps its built-in value. Application keys and the user parts of addresses are
// never written to the log.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace BrelkPlugin {

class BrelkPluginConfig {
public:
    // What a setting holds, which decides how its values are checked and how they may be logged.
    enum class Kind { Address, MailAddress, ApplicationKey, Identifier, Seconds, Bytes };

    struct Setting {
        std::string key;
        Kind kind;
        std::string builtIn;
        std::string help;
    };

    // The addresses the plugin reads, composed from the settings.
    static std::string XML_URL();
    static std::string VERSION_URL();
    static std::string APP_STORE_URL();
    static std::string PRIVACY_POLICY_URL();
    static std::string TERMS_OF_SERVICE_URL();
    static std::string FEEDBACK_URL();
    static std::string FEEDBACK_MAIL();
    static std::string SUPPORT_MAIL();
    static std::string ANALYTICS_KEY_ANDROID();
    static std::string ANALYTICS_KEY_IOS();
    // The app's package identifier.
    static std::string PACKAGE_NAME();
    // The app's product name, as reports of the device name it.
    static std::string PRODUCT_NAME() { return "Lexmora"; }
    // The internet check's sites, in the order they are tried.
    static std::vector<std::string> INTERNET_CHECK_SITES();
    // Time-outs in seconds and the body size limit of the plugin's requests.
    static double REQUEST_TIMEOUT();
    static double INTERNET_CHECK_TIMEOUT();
    static size_t MAX_DOWNLOAD_BYTES();
    // The list of word packs on offer (the packs' bundles sit beside it), and the largest bundle accepted.
    static std::string WORD_PACKS_URL();
    static size_t MAX_BUNDLE_BYTES();

    // Every setting with its built-in value, in the order of the settings file.
    static const std::vector<Setting>& Settings();
    // The current value of a setting (empty for an unknown key).
    static std::string Get(std::string_view key);
    // Sets a value as the command line does; returns the reason when it is refused (unknown key,
    // unsuitable value), else an empty string. Such values outlive a reload of the file.
    static std::string Set(std::string_view key, std::string_view value);
    // Applies "key=value" assignments in order; stops at the first refused one and returns why.
    static std::string ApplyAssignments(const std::vector<std::string>& assignments);

    // Reads the settings file (replacing what an earlier read gave) and lays the command-line values
    // over it. Without a call, the first read of a setting loads the file found among the engine's
    // resources. Returns false when the file was missing or damaged (the built-in values are used).
    static bool Load(const std::filesystem::path& file);
    static bool LoadDefaultFile();
    // Back to the built-in values, forgetting the file and the command-line values.
    static void ResetToBuiltIn();

    // The value as it may appear in the log: keys hidden, addresses without user, query or fragment.
    static std::string ForLog(std::string_view key, std::string_view value);
    // Why the value does not suit the setting, or empty.
    static std::string Check(const Setting& setting, std::string_view value);
};

}  // namespace BrelkPlugin
