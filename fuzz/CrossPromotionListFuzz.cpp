// The cross-promotion list (MoreAppsThumb), taken from its cache: any text either is used as a whole
// or is refused, and
//  - refused (the list is not XML, or an "Img" entry is damaged): the cached file is deleted and the
//    list in use stays as it was;
//  - used: one entry per LOAD/Img element, in order, each with every attribute as written, a priority
//    of 0 to kMaxPriority and a scale above 0 and at most 1; the rotation holds each entry's priority
//    as many times as its weight, and every slot of it gives an entry of the list (none when all
//    weights are 0);
//  - a link of a cached list resolves to itself when it is an http:// or https:// address and to
//    nothing else; every icon's cache name is one safe file name.
// The routine is driven by hand up to its first wait: a refused cache goes on to the server, whose
// request (with no platform to send it) is dropped there.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/PersistentStorage.h"
#include "engine/PlayerPrefs.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/moreapps/MoreAppsThumb.h"

using BrelkPlugin::MoreApps::MoreAppsThumb;
using BrelkPlugin::MoreApps::XmlContent;

namespace {

MoreAppsThumb* g_thumb = nullptr;
const std::string kListPath = std::string(MoreAppsThumb::kListFolder) + "/" + MoreAppsThumb::kListFile;

// Begins with http:// or https://, in any case.
bool IsWebAddress(const std::string& link) {
    std::string head = link.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head == "https://";
}

// The safe-name rule, written out again: letters, digits, '.', '_' and '-', not beginning with '.'.
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    char folder[] = "/tmp/lexmora-fuzz-moreapps-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    engine::Application::SetPersistentDataPath(folder);
    // The desktop's files, but no HTTP client (a request fails at once) and preferences in memory.
    engine::PlatformServices services = engine::desktop::MakeDesktopServices();
    services.http = nullptr;
    services.keyValueStores = nullptr;
    engine::Platform::Install(services);
    BrelkPlugin::BrelkPluginConfig::ResetToBuiltIn();
    // Nothing leaves the machine, whatever happens to the request.
    BrelkPlugin::BrelkPluginConfig::Set("cross_promotion_server", "http://127.0.0.1:9/brelk");
    g_thumb = new MoreAppsThumb();
    if (!engine::PersistentStorage::CreateFolder(MoreAppsThumb::kListFolder)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    MoreAppsThumb& thumb = *g_thumb;
    // The list in use before: empty.
    thumb.xmlContents.clear();
    thumb.priorities.clear();
    thumb.totalDisplay = 0;
    thumb.xmlReady = false;
    thumb.listSource = MoreAppsThumb::Source::None;
    FUZZ_CHECK(engine::PersistentStorage::Write(kListPath, text), "the list could not be cached");

    auto handle = thumb.ListRoutine().Release();
    handle.resume();
    const bool used = handle.done();
    FUZZ_CHECK(!handle.promise().error, "the list routine threw");
    handle.destroy();
    engine::MainThreadDispatcher::Drain();

    std::string cached;
    const bool kept = static_cast<bool>(engine::PersistentStorage::Read(kListPath, cached));
    if (!used) {
        FUZZ_CHECK(!kept, "a refused cached list was not deleted");
        FUZZ_CHECK(thumb.xmlContents.empty() && !thumb.xmlReady && thumb.totalDisplay == 0,
                   "a refused list changed the list in use");
        return 0;
    }
    FUZZ_CHECK(kept && cached == text, "a list in use is no longer cached as it was");
    FUZZ_CHECK(thumb.xmlReady && thumb.listSource == MoreAppsThumb::Source::Cache,
               "a cached list in use is not marked as such");

    pugi::xml_document doc;
    FUZZ_CHECK(doc.load_buffer(text.data(), text.size()), "a list that is not XML was used");
    const pugi::xpath_node_set imgs = doc.select_nodes("LOAD/Img");
    FUZZ_CHECK(imgs.size() == thumb.xmlContents.size(), "the list in use has not one entry per Img element");
    int total = 0;
    std::map<int, int> weights;  // priority -> how many slots it should have
    for (size_t i = 0; i < imgs.size(); ++i) {
        const pugi::xml_node e = imgs[i].node();
        const XmlContent& c = thumb.xmlContents[i];
        FUZZ_CHECK(c.priority >= 0 && c.priority <= MoreAppsThumb::kMaxPriority,
                   "priority out of bounds: " + c.ToString());
        // Whole decimal numbers only ("-0" is 0, leading zeros are allowed).
        const std::string written = e.attribute("priority").value();
        const size_t digits = written.rfind('-', 0) == 0 ? 1 : 0;
        FUZZ_CHECK(written.size() > digits &&
                       written.find_first_not_of("0123456789", digits) == std::string::npos &&
                       std::strtoll(written.c_str(), nullptr, 10) == c.priority,
                   "the priority is not the one written: " + c.ToString());
        FUZZ_CHECK(std::isfinite(c.scale) && c.scale > 0 && c.scale <= 1,
                   "scale out of bounds: " + c.ToString());
        FUZZ_CHECK(c.align == e.attribute("Align").value() &&
                       c.buttonDownloadLink == e.attribute("Imagelink").value() &&
                       c.buttonClickLink == e.attribute("ImageClicklink").value(),
                   "an entry is not as written: " + c.ToString());
        for (const std::string& link : {c.buttonDownloadLink, c.buttonClickLink}) {
            const std::string resolved = thumb.ResolveLink(link);
            FUZZ_CHECK(resolved.empty() || (resolved == link && IsWebAddress(link)),
                       "the cached link '" + link + "' resolves to '" + resolved + "'");
        }
        const std::string icon = MoreAppsThumb::IconFileName(c.buttonDownloadLink);
        FUZZ_CHECK(SafeName(icon) && MoreAppsThumb::IsSafeFileName(icon),
                   "the icon's cache name '" + icon + "' is no safe file name");
        total += c.priority;
        weights[c.priority] += c.priority;
    }
    FUZZ_CHECK(thumb.totalDisplay == total, "the rotation's length is not the sum of the priorities");
    FUZZ_CHECK(thumb.priorities.size() == size_t(total), "the rotation has not one slot per weight");
    std::map<int, int> slots;
    for (int p : thumb.priorities) ++slots[p];
    weights.erase(0);
    FUZZ_CHECK(slots == weights, "the rotation does not give each entry its weight");

    // Every slot of the rotation (a few of them on long lists) gives an entry of the list.
    const int step = std::max(1, total / 16);
    for (int i = 0; i < total; i += step) {
        engine::PlayerPrefs::SetInt("index", i);
        const auto chosen = thumb.GetXmlContent();
        FUZZ_CHECK(chosen.has_value(), "slot " + std::to_string(i) + " of the rotation gives no entry");
        const bool listed =
            std::any_of(thumb.xmlContents.begin(), thumb.xmlContents.end(),
                        [&](const XmlContent& c) { return c.ToString() == chosen->ToString(); });
        FUZZ_CHECK(listed && chosen->priority > 0,
                   "the rotation chose an entry that is not listed: " + chosen->ToString());
    }
    if (total == 0) FUZZ_CHECK(!thumb.GetXmlContent(), "a list of no weight gave a corner button");
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
