#include "plugin/BrelkPluginConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WebRequest.h"

namespace BrelkPlugin {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

using Kind = BrelkPluginConfig::Kind;

const std::vector<BrelkPluginConfig::Setting>& settingList() {
    static const std::vector<BrelkPluginConfig::Setting> list = {
        {"package_identifier", Kind::Identifier, "org.example.lexmora", "the app's package identifier"},
        {"cross_promotion_server", Kind::Address, "https://files.example.org/brelk", "the cross-promotion file server"},
        {"store_server", Kind::Address, "https://store.example.org", "the app store whose details page is opened"},
        {"website", Kind::Address, "https://www.example.org", "the maker's web site (privacy policy, terms)"},
        {"feedback_server", Kind::Address, "https://feedback.example.org", "the feedback form endpoint's server"},
        {"support_mail", Kind::MailAddress, "support@example.org", "the support mail address"},
        {"analytics_key_android", Kind::ApplicationKey, "LEXMORAKEYANDROID001", "usage-statistics key, Android"},
        {"analytics_key_ios", Kind::ApplicationKey, "LEXMORAKEYIOS0000001", "usage-statistics key, iOS"},
        {"internet_check_site_1", Kind::Address, "http://example.com/", "first site of the internet check"},
        {"internet_check_site_2", Kind::Address, "http://example.net/", "second site of the internet check"},
        {"internet_check_site_3", Kind::Address, "http://example.org/", "third site of the internet check"},
        {"request_timeout", Kind::Seconds, "15", "time-out of a download, seconds"},
        {"internet_check_timeout", Kind::Seconds, "5", "time-out of one internet-check request, seconds"},
        {"max_download_bytes", Kind::Bytes, "8388608", "largest body a download accepts, bytes"},
        {"word_packs_list", Kind::Address, "https://packs.example.org/lexmora/packs.json",
         "the list of word packs on offer; the packs sit beside it"},
        {"max_bundle_bytes", Kind::Bytes, "16777216", "largest asset bundle (word pack) accepted, bytes"},
    };
    return list;
}

const BrelkPluginConfig::Setting* findSetting(std::string_view key) {
    for (auto& s : settingList())
        if (s.key == key) return &s;
    return nullptr;
}

struct State {
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> fromFile;
    std::map<std::string, std::string, std::less<>> fromCommandLine;
};

State& state() {
    static State s;
    return s;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool validUtf8(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        if (c < 0x80) extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (n - i - 1 < extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool hasControl(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value for a key: command line, then file, then built in.
std::string valueOf(const BrelkPluginConfig::Setting& s) {
    State& st = state();
    if (!st.loaded) BrelkPluginConfig::LoadDefaultFile();
    if (auto it = st.fromCommandLine.find(s.key); it != st.fromCommandLine.end()) return it->second;
    if (auto it = st.fromFile.find(s.key); it != st.fromFile.end()) return it->second;
    return s.builtIn;
}

std::string value(std::string_view key) {
    const auto* s = findSetting(key);
    return s ? valueOf(*s) : std::string();
}

// A base address without the slashes at its end, so that paths join with exactly one.
std::string base(std::string_view key) {
    std::string v = value(key);
    while (!v.empty() && v.back() == '/') v.pop_back();
    return v;
}

std::optional<double> parseSeconds(std::string_view v) {
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return d;
}

std::optional<unsigned long long> parseBytes(std::string_view v) {
    unsigned long long n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return n;
}

}  // namespace

std::string BrelkPluginConfig::Check(const Setting& s, std::string_view v) {
    if (v.empty()) return "it is empty";
    if (hasControl(v) || !validUtf8(v)) return "it holds control characters or is not UTF-8";
    switch (s.kind) {
        case Kind::Address: {
            std::string l = lower(v.substr(0, 8));
            size_t start = l.rfind("http://", 0) == 0 ? 7 : l.rfind("https://", 0) == 0 ? 8 : 0;
            if (start == 0) return "it is not an http:// or https:// address";
            if (v.find(' ') != std::string_view::npos) return "it holds a space";
            std::string_view rest = v.substr(start);
            std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
            if (auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
            if (host.empty()) return "it names no host";
            return {};
        }
        case Kind::MailAddress: {
            size_t at = v.find('@');
            if (at == 0 || at == std::string_view::npos || at + 1 >= v.size() || v.find('@', at + 1) != std::string_view::npos)
                return "it is not a mail address (name@domain)";
            for (char c : v)
                if (c == ' ' || c == ',' || c == ';' || c == '?' || c == '&' || c == '<' || c == '>' || c == '"')
                    return "it is not a single plain mail address";
            return {};
        }
        case Kind::ApplicationKey: {
            if (v.size() != 20) return "it is not 20 characters long";
            for (char c : v)
                if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "it holds other characters than A-Z and 0-9";
            return {};
        }
        case Kind::Identifier: {
            for (char c : v)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
                    return "it holds other characters than letters, digits, '.', '_' and '-'";
            return {};
        }
        case Kind::Seconds: {
            auto d = parseSeconds(v);
            if (!d || !(*d > 0) || *d > 3600) return "it is not a number of seconds above 0 and at most 3600";
            return {};
        }
        case Kind::Bytes: {
            auto n = parseBytes(v);
            if (!n || *n == 0 || *n > 1024ull * 1024ull * 1024ull) return "it is not a byte count above 0 and at most 1 GiB";
            return {};
        }
    }
    return "unknown kind";
}

std::string BrelkPluginConfig::ForLog(std::string_view key, std::string_view v) {
    const auto* s = findSetting(key);
    if (!s) return "(unknown)";
    switch (s->kind) {
        case Kind::ApplicationKey: return "(hidden)";
        case Kind::Address: return engine::WebRequest::RedactUrl(v);
        default: return std::string(v);
    }
}

const std::vector<BrelkPluginConfig::Setting>& BrelkPluginConfig::Settings() { return settingList(); }

std::string BrelkPluginConfig::Get(std::string_view key) { return value(key); }

std::string BrelkPluginConfig::Set(std::string_view key, std::string_view v) {
    const auto* s = findSetting(key);
    if (!s) return "there is no setting named '" + std::string(key) + "'";
    std::string why = Check(*s, v);
    if (!why.empty()) return "the value of " + s->key + " was refused: " + why;
    state().fromCommandLine[s->key] = std::string(v);
    return {};
}

std::string BrelkPluginConfig::ApplyAssignments(const std::vector<std::string>& assignments) {
    for (auto& a : assignments) {
        size_t eq = a.find('=');
        if (eq == std::string::npos) return "'" + a.substr(0, a.find_first_of(" \t")) + "' is not of the form key=value";
        std::string why = Set(trim(std::string_view(a).substr(0, eq)), trim(std::string_view(a).substr(eq + 1)));
        if (!why.empty()) return why;
    }
    return {};
}

bool BrelkPluginConfig::Load(const std::filesystem::path& file) {
    State& st = state();
    st.loaded = true;
    st.fromFile.clear();
    std::string name = file.filename().string();

    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        engine::Debug::LogWarning("Plugin settings: no settings file " + name + "; using the built-in values");
        return false;
    }
    auto damaged = [&](const std::string& why) {
        engine::Debug::LogError("Plugin settings: " + name + " is damaged (" + why + "); using the built-in values");
        return false;
    };
    if (size > kMaxFileBytes) return damaged("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return damaged("it can't be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (text.find('\0') != std::string::npos || !validUtf8(text)) return damaged("it is not UTF-8 text");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> warnings;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return damaged("line " + std::to_string(lineNo) + " is not of the form key = value");
        std::string key(trim(line.substr(0, eq)));
        std::string_view v = trim(line.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (key.empty()) return damaged("line " + std::to_string(lineNo) + " has no key");
        const auto* s = findSetting(key);
        if (!s) {
            // Only a name shaped like the settings' own is repeated: anything else might be an application
            // key written left of the '=' (the settings' keys are capitals and digits, never a lower-case letter).
            const bool plain = key.size() <= 64 &&
                               std::any_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
                               std::all_of(key.begin(), key.end(), [](char c) {
                                   return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
                               });
            warnings.push_back("line " + std::to_string(lineNo) +
                               (plain ? ": unknown setting '" + key + "' ignored"
                                      : ": an unknown setting ignored (its name is not shown)"));
            continue;
        }
        std::string why = Check(*s, v);
        if (!why.empty()) {
            warnings.push_back("line " + std::to_string(lineNo) + ": the value of " + key + " was refused (" + why +
                               "); the built-in value is used");
            continue;
        }
        if (values.count(key)) warnings.push_back("line " + std::to_string(lineNo) + ": " + key + " is set again; the later value is used");
        values[key] = std::string(v);
    }
    for (auto& w : warnings) engine::Debug::LogWarning("Plugin settings: " + name + ", " + w);
    st.fromFile = std::move(values);
    return true;
}

bool BrelkPluginConfig::LoadDefaultFile() {
    auto file = engine::Resources::Find("plugin-settings", {".ini"});
    if (!file) {
        state().loaded = true;
        state().fromFile.clear();
        engine::Debug::LogWarning("Plugin settings: no plugin-settings.ini among the resources; using the built-in values");
        return false;
    }
    return Load(*file);
}

void BrelkPluginConfig::ResetToBuiltIn() {
    State& st = state();
    st.loaded = true;
    st.fromFile.clear();
    st.fromCommandLine.clear();
}

std::string BrelkPluginConfig::XML_URL() { return base("cross_promotion_server") + "/xmlForThumbs/Palmvale_Android.xml"; }
std::string BrelkPluginConfig::VERSION_URL() { return base("cross_promotion_server") + "/versionInfo/Palmvale_Android.txt"; }
std::string BrelkPluginConfig::APP_STORE_URL() {
    return base("store_server") + "/store/apps/details?id=" + engine::WebRequest::EscapeURL(value("package_identifier"));
}
std::string BrelkPluginConfig::PRIVACY_POLICY_URL() { return base("website") + "/privacypolicy.php"; }
std::string BrelkPluginConfig::TERMS_OF_SERVICE_URL() { return base("website") + "/terms_of_service.php"; }
std::string BrelkPluginConfig::FEEDBACK_URL() { return base("feedback_server") + "/zorvik/tovi_feedback.php"; }
std::string BrelkPluginConfig::FEEDBACK_MAIL() { return value("support_mail"); }
std::string BrelkPluginConfig::SUPPORT_MAIL() { return value("support_mail"); }
std::string BrelkPluginConfig::ANALYTICS_KEY_ANDROID() { return value("analytics_key_android"); }
std::string BrelkPluginConfig::ANALYTICS_KEY_IOS() { return value("analytics_key_ios"); }
std::string BrelkPluginConfig::PACKAGE_NAME() { return value("package_identifier"); }
std::vector<std::string> BrelkPluginConfig::INTERNET_CHECK_SITES() {
    return {value("internet_check_site_1"), value("internet_check_site_2"), value("internet_check_site_3")};
}
double BrelkPluginConfig::REQUEST_TIMEOUT() { return parseSeconds(value("request_timeout")).value_or(15); }
double BrelkPluginConfig::INTERNET_CHECK_TIMEOUT() { return parseSeconds(value("internet_check_timeout")).value_or(5); }
size_t BrelkPluginConfig::MAX_DOWNLOAD_BYTES() {
    return static_cast<size_t>(parseBytes(value("max_download_bytes")).value_or(8u * 1024u * 1024u));
}
std::string BrelkPluginConfig::WORD_PACKS_URL() { return value("word_packs_list"); }
size_t BrelkPluginConfig::MAX_BUNDLE_BYTES() {
    return static_cast<size_t>(parseBytes(value("max_bundle_bytes")).value_or(16u * 1024u * 1024u));
}

}  // namespace BrelkPlugin
