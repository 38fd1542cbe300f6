/*
 * Gathers facts about the device from uname, sysconf and a few Linux text files, and hands out
 * copies of them. Get returns the override when one is set; otherwise it reads the device on the
 * first such call, keeps that result for the life of the process and adds the graphics name to
 * each copy. One mutex covers both entry points, so Get never copies a half-written override.
 */
#include "engine/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/Engine.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::optional<SystemInfo::Facts> g_override;

std::string trim(std::string s) {
    const char* blank = " \t\r\n";
    // For an all-blank string the search gives npos and everything is erased. On the next line
    // npos + 1 wraps to 0, which is a valid position even in an empty string.
    s.erase(0, s.find_first_not_of(blank));
    s.erase(s.find_last_not_of(blank) + 1);
    return s;
}

std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return trim(line);
}

// The value of the first "key : value" line of a /proc file whose key is `key`.
std::string procValue(const char* path, std::string_view key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (trim(line.substr(0, colon)) == key) return trim(line.substr(colon + 1));
    }
    return {};
}

std::string osReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string v = line.substr(12);
        // The length test keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return trim(v);
    }
    return {};
}

SystemInfo::Facts readDevice() {
    SystemInfo::Facts f;
    utsname u{};
    const bool haveUname = uname(&u) == 0;
    // The maker's product name, as the firmware reports it; readable without privileges on most machines.
    std::string model = firstLine("/sys/devices/virtual/dmi/id/product_name");
    if (model.empty() || model == "To be filled by O.E.M.") model = "Desktop computer";
    if (haveUname) model += std::string(" (") + u.machine + ")";
    f.deviceModel = model;
    f.deviceType = "Desktop";

    std::string os = haveUname ? std::string(u.sysname) + " " + u.release : std::string("Unknown");
    if (std::string distribution = osReleaseName(); !distribution.empty()) os += " (" + distribution + ")";
    f.operatingSystem = os;

    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it can't tell, and the size then stays 0. The product is
    // widened first: 4194304 pages of 4096 bytes make 16384 megabytes.
    if (pages > 0 && pageSize > 0)
        f.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));

    std::string cpu = procValue("/proc/cpuinfo", "model name");
    if (cpu.empty()) cpu = procValue("/proc/cpuinfo", "Model");
    if (cpu.empty()) cpu = haveUname ? u.machine : "Unknown";
    if (unsigned n = std::thread::hardware_concurrency(); n > 0)
        cpu += " (" + std::to_string(n) + " threads)";
    f.processorType = cpu;
    return f;
}

}  // namespace

SystemInfo::Facts SystemInfo::Get() {
    std::lock_guard lock(g_mutex);
    if (g_override) return *g_override;
    static const Facts device = readDevice();
    Facts f = device;
    // Set on the copy, not on the stored facts, so the name follows whichever engine is current at
    // the call.
    f.graphicsDeviceName = Engine::Current() ? Engine::Current()->GetBackend().GraphicsDeviceName() : "None";
    return f;
}

void SystemInfo::SetOverride(std::optional<Facts> facts) {
    std::lock_guard lock(g_mutex);
    g_override = std::move(facts);
}

}  // namespace engine
