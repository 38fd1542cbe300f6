// --set KEY=VALUE: any list of assignments (one a line) is applied in order up to the first refused
// one; every assignment before it holds (the later of two for one key), none after it, and every
// setting keeps a value its check accepts. The log form of a value never shows an application key,
// nor the user part, query or fragment of an address.
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "plugin/BrelkPluginConfig.h"

using BrelkPlugin::BrelkPluginConfig;
using fuzzsupport::Trim;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> assignments;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        assignments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    BrelkPluginConfig::ResetToBuiltIn();
    const std::string why = BrelkPluginConfig::ApplyAssignments(assignments);

    std::map<std::string, std::string> expected;
    bool refused = false;
    for (const std::string& a : assignments) {
        const size_t eq = a.find('=');
        if (eq == std::string::npos) {
            refused = true;
            break;
        }
        const std::string key = Trim(a.substr(0, eq)), value = Trim(a.substr(eq + 1));
        const BrelkPluginConfig::Setting* setting = nullptr;
        for (const auto& s : BrelkPluginConfig::Settings())
            if (s.key == key) setting = &s;
        if (!setting || !BrelkPluginConfig::Check(*setting, value).empty()) {
            refused = true;
            break;
        }
        expected[key] = value;
    }
    FUZZ_CHECK(refused == !why.empty(), "refused or taken against the rules: '" + why + "'");
    for (const auto& s : BrelkPluginConfig::Settings()) {
        const std::string value = BrelkPluginConfig::Get(s.key);
        FUZZ_CHECK(BrelkPluginConfig::Check(s, value).empty(),
                   s.key + " holds a value it may not: '" + value + "'");
        const auto it = expected.find(s.key);
        FUZZ_CHECK(value == (it != expected.end() ? it->second : s.builtIn),
                   s.key + " holds '" + value + "'");
        const std::string shown = BrelkPluginConfig::ForLog(s.key, value);
        if (s.kind == BrelkPluginConfig::Kind::ApplicationKey)
            FUZZ_CHECK(shown.find(value) == std::string::npos, "the log shows the application key " + s.key);
        if (s.kind == BrelkPluginConfig::Kind::Address) {
            FUZZ_CHECK(shown.find('?') == std::string::npos && shown.find('#') == std::string::npos,
                       "the log shows the query or fragment of " + value + ": " + shown);
            const size_t scheme = shown.find("://");
            const std::string host = scheme == std::string::npos ? shown : shown.substr(scheme + 3);
            FUZZ_CHECK(host.substr(0, host.find('/')).find('@') == std::string::npos,
                       "the log shows the user part of " + value + ": " + shown);
        }
    }
    return 0;
}
