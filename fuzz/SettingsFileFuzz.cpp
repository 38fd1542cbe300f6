// The settings file (content/plugin-settings.ini): any bytes either are taken or are refused as a
// whole, and whatever is taken keeps every setting within what it may hold.
//  - refused (false): every setting has its built-in value;
//  - taken: every setting holds a value its check accepts, the file's own when the file gives
//    one that passes (the last such line), else the built-in one;
//  - an application key is never written to the log, whatever the file says.
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "plugin/BrelkPluginConfig.h"

using BrelkPlugin::BrelkPluginConfig;
using fuzzsupport::Trim;

namespace {

std::mutex g_mutex;
std::string g_log;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    engine::Debug::AddListener([](const engine::LogEntry& e) {
        std::lock_guard lock(g_mutex);
        g_log += e.message + "\n";
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    // The file lives in memory, under a name of the process's own.
    const int fd = memfd_create("plugin-settings.ini", 0);
    if (fd < 0) return 0;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        return 0;
    }
    {
        std::lock_guard lock(g_mutex);
        g_log.clear();
    }
    BrelkPluginConfig::ResetToBuiltIn();
    const bool taken = BrelkPluginConfig::Load("/proc/self/fd/" + std::to_string(fd));
    close(fd);

    // What the file asks for, by the rules it is read by: the last accepted value of each setting.
    std::map<std::string, std::string> asked;
    if (taken) {
        std::string body = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
        std::istringstream lines(body);
        std::string raw;
        while (std::getline(lines, raw)) {
            const std::string line = Trim(raw);
            if (line.empty() || line[0] == '#' || line[0] == ';') continue;
            const size_t eq = line.find('=');
            FUZZ_CHECK(eq != std::string::npos, "a line without '=' was taken: " + line);
            const std::string key = Trim(line.substr(0, eq));
            std::string value = Trim(line.substr(eq + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            for (const auto& s : BrelkPluginConfig::Settings())
                if (s.key == key && BrelkPluginConfig::Check(s, value).empty()) asked[key] = value;
        }
    }
    std::string log;
    {
        std::lock_guard lock(g_mutex);
        log = g_log;
    }
    for (const auto& s : BrelkPluginConfig::Settings()) {
        const std::string value = BrelkPluginConfig::Get(s.key);
        FUZZ_CHECK(BrelkPluginConfig::Check(s, value).empty(),
                   s.key + " holds a value it may not: '" + value + "'");
        const auto it = asked.find(s.key);
        FUZZ_CHECK(value == (it != asked.end() ? it->second : s.builtIn),
                   s.key + " holds '" + value + "', not what the file or the built-in value says");
        if (s.kind == BrelkPluginConfig::Kind::ApplicationKey && value != s.builtIn)
            FUZZ_CHECK(log.find(value) == std::string::npos, "the application key " + s.key + " was logged");
    }
    return 0;
}
