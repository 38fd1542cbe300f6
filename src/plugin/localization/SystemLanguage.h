#pragma once
// The device's language, by its English name ("English", "French", "Spanish", ...), taken from the
// locale of the environment: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
// "C", "POSIX" and an unset locale mean English; a language without a name here is "Unknown".
#include <optional>
#include <string>
#include <string_view>

namespace BrelkPlugin::Localization {

class SystemLanguage {
public:
    static std::string EnglishName();
    // The English name of the language of a locale name such as "fr_CA.UTF-8" or "es".
    static std::string FromLocale(std::string_view locale);
    // A fixed language instead of the environment's (none: read the environment again).
    static void SetOverride(std::optional<std::string> englishName);
};

}  // namespace BrelkPlugin::Localization
