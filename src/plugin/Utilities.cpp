/*
 * Fetches files and plain addresses, saves into the persistent folder and tests the connection.
 * The public calls wrap a routine and hand it to StartRoutine, which runs it on the plugin
 * manager, so they need a live manager; the result arrives later through the caller's action. A
 * fetch tries cache, network and built-in assets in that order, and a download is saved so that
 * the next fetch ends at the cache. Reads and writes of relative paths share one path check, and
 * requests get their limits from one helper.
 */
#include "plugin/Utilities.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PersistentStorage.h"
#include "engine/PercentEncoding.h"
#include "engine/Resources.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/NetworkReachability.h"
#include "plugin/PluginManager.h"

namespace BrelkPlugin {
namespace {

using engine::WebRequest;
using engine::WebRequestResult;

// Empty means that no folder was set, and BuiltInAssetsPath falls back to the first resource root.
std::filesystem::path g_assetsPath;

// Call it before SendWebRequest, so that the time-out and the size limit hold for the whole
// transfer.
void configure(WebRequest& r, double timeout) {
    r.SetTimeout(timeout);
    r.SetMaxBytes(BrelkPluginConfig::MAX_DOWNLOAD_BYTES());
}

// Percent-encodes every byte of a path but the unreserved ones and '/'.
std::string encodePath(std::string_view path) {
    return engine::PercentEncoding::Encode(path, "/");
}

// Both save methods end here, so the path check can't be skipped by choosing one of them. The view
// carries its length, so zero bytes in the data are written like others.
bool writeFile(const std::string& pathInStorage, std::string_view bytes) {
    if (!Utilities::IsSafeRelativePath(pathInStorage)) {
        engine::Debug::LogError("Refused to save outside the persistent folder: '" + pathInStorage + "'");
        return false;
    }
    // Replaces the file as a whole, so that a reader never sees half a file.
    engine::PersistentStorage::Result written = engine::PersistentStorage::Write(pathInStorage, bytes);
    if (!written) {
        engine::Debug::LogError("Couldn't save " + pathInStorage + ": " + written.error);
        return false;
    }
    PluginManager::Log("Saved " + pathInStorage);
    return true;
}

}  // namespace

bool Utilities::IsSafeRelativePath(std::string_view path) {
    return engine::PersistentStorage::IsSafePath(path);
}

// With neither a folder set nor a resource root, the path is empty.
std::filesystem::path Utilities::BuiltInAssetsPath() {
    if (!g_assetsPath.empty()) return g_assetsPath;
    const auto& roots = engine::Resources::Roots();
    return roots.empty() ? std::filesystem::path() : roots.front();
}

// An empty path brings the default back.
void Utilities::SetBuiltInAssetsPath(std::filesystem::path path) {
    g_assetsPath = std::move(path);
}

std::string Utilities::FileUrl(const std::filesystem::path& absolutePath) {
    return "file://" + encodePath(absolutePath.generic_string());
}

engine::RoutineHandle Utilities::StartRoutine(engine::Routine routine) {
    PluginManager* pm = PluginManager::Instance();
    if (!pm) {
        engine::Debug::LogError("The plugin can't run a routine: there is no plugin manager");
        return {};
    }
    return pm->StartRoutine(std::move(routine));
}

engine::RoutineHandle Utilities::GetDataFromCacheOrInternetOrAssets(std::string server, std::string path,
                                                                    ResponseAction action) {
    return StartRoutine(FetchRoutine(std::move(server), std::move(path), std::move(action)));
}

// The parameters are values because the routine outlives the call that made it; they live in its
// frame across each co_await. A cached copy wins without any look at its age, so a newer file on
// the server is not fetched until the cached one is gone.
engine::Routine Utilities::FetchRoutine(std::string server, std::string path, ResponseAction action) {
    auto deliver = [&](std::shared_ptr<WebRequest> r) {
        // Calling an empty std::function throws, so a caller without interest in the result may
        // pass none.
        if (action) action(std::move(r));
    };
    // Checked before the path is joined to a folder or an address; a refused path still gets its
    // answer, a nullptr.
    if (!IsSafeRelativePath(path)) {
        engine::Debug::LogError("Refused to fetch a file outside the persistent and built-in folders: '" +
                                path + "'");
        deliver(nullptr);
        co_return;
    }
    // The limit counts for each request, not for the whole fetch: at 10 s apiece, three slow
    // sources could take 30 s.
    const double timeout = BrelkPluginConfig::REQUEST_TIMEOUT();

    // 1. The cache.
    std::filesystem::path cached = engine::Application::PersistentDataPath() / path;
    auto cache = WebRequest::Get(FileUrl(cached));
    configure(*cache, timeout);
    PluginManager::Log("Downloading from " + cache->url());
    co_await cache->SendWebRequest();
    if (cache->result() == WebRequestResult::Success) {
        deliver(cache);
        co_return;
    }
    PluginManager::Log(cache->error());
    PluginManager::Log("File not found at " + cached.string());

    // 2. The network, when the device can reach it.
    if (DeviceNetwork::InternetReachability() != NetworkReachability::NotReachable) {
        // The slash is added here, so server is expected without one at its end. The path is
        // encoded, the server part is used as given.
        auto net = WebRequest::Get(server + "/" + encodePath(path));
        configure(*net, timeout);
        PluginManager::Log("Downloading from " + WebRequest::RedactUrl(net->url()));
        co_await net->SendWebRequest();
        if (net->result() == WebRequestResult::Success) {
            // A failed save leaves the cache without the file; the download is handed over all the same.
            SaveDataInPersistantStorage(path, net->bytes());
            deliver(net);
            co_return;
        }
        // A failed download is only logged; control goes on to the built-in copy, as it does when
        // the device is offline.
        PluginManager::Log(net->error());
    }

    // 3. The built-in assets.
    auto assets = WebRequest::Get(FileUrl(BuiltInAssetsPath() / path));
    configure(*assets, timeout);
    PluginManager::Log("Downloading from " + assets->url());
    co_await assets->SendWebRequest();
    if (assets->result() == WebRequestResult::Success) {
        deliver(assets);
    } else {
        PluginManager::Log(assets->error());
        deliver(nullptr);
    }
}

// The action gets the request even after a failure, so it has to look at result() before using the
// bytes. This differs from FetchRoutine, which passes nullptr instead.
engine::Routine Utilities::GET(std::string url, ResponseAction action) {
    auto request = WebRequest::Get(url);
    configure(*request, BrelkPluginConfig::REQUEST_TIMEOUT());
    PluginManager::Log("Sending GET request to " + WebRequest::RedactUrl(url));
    co_await request->SendWebRequest();
    if (action) action(request);
}

void Utilities::SendGetRequest(std::string url, ResponseAction action) {
    StartRoutine(GET(std::move(url), std::move(action)));
}

bool Utilities::SaveDataInPersistantStorage(const std::string& pathInStorage,
                                            const std::vector<uint8_t>& data) {
    return writeFile(pathInStorage,
                     std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool Utilities::SaveTextInPersistantStorage(const std::string& pathInStorage, const std::string& content) {
    return writeFile(pathInStorage, content);
}

void Utilities::CheckInternetConnection(std::function<void(bool)> action) {
    StartRoutine(CheckRoutine(std::move(action)));
}

// The sites are asked in turn, not at once, so a false answer can take the sum of their time-outs,
// while the first success ends the check early. An empty list gives false straight away.
engine::Routine Utilities::CheckRoutine(std::function<void(bool)> action) {
    const double timeout = BrelkPluginConfig::INTERNET_CHECK_TIMEOUT();
    for (const std::string& site : BrelkPluginConfig::INTERNET_CHECK_SITES()) {
        auto r = WebRequest::Get(site);
        configure(*r, timeout);
        co_await r->SendWebRequest();
        if (r->result() == WebRequestResult::Success) {
            if (action) action(true);
            co_return;
        }
    }
    if (action) action(false);
}

}  // namespace BrelkPlugin
