#pragma once
// Fetching files and testing the network, as routines on the plugin manager's scene object (so they
// survive scene changes); actions are called on the main thread.
//
// Every request has the time-out and the size limit of the settings (BrelkPluginConfig). Paths into
// the persistent folder that come from outside are checked: an empty or absolute path, a "." or ".."
// segment, a backslash or a control character is refused with an error in the log, so nothing is
// ever read or written outside the persistent folder or the built-in assets folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/WebRequest.h"

namespace BrelkPlugin {

class Utilities {
public:
    // A completed request (its address, bytes, text and error text), or nullptr for none.
    using ResponseAction = std::function<void(std::shared_ptr<engine::WebRequest>)>;

    // Starts the routine on the plugin manager's scene object; an empty handle (and an error in the
    // log) when there is no plugin manager.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);

    // The cached copy in the persistent folder; else, when the device is online, server + "/" + path,
    // saved into the cache; else the copy among the built-in assets. The action is called exactly
    // once, with the first that succeeded, or with nullptr when all that were tried failed.
    static engine::RoutineHandle GetDataFromCacheOrInternetOrAssets(std::string server, std::string path,
                                                                    ResponseAction action);
    // A GET of url; the action receives the response, failed or not. Not started.
    static engine::Routine GET(std::string url, ResponseAction action);
    static void SendGetRequest(std::string url, ResponseAction action);

    // Writes the whole file at the persistent folder + "/" + pathInStorage, replacing it; the folders
    // on the path must exist. Returns whether it was written.
    static bool SaveDataInPersistantStorage(const std::string& pathInStorage, const std::vector<uint8_t>& data);
    static bool SaveTextInPersistantStorage(const std::string& pathInStorage, const std::string& content);

    // Tries the internet-check sites one after the other; true as soon as one answers without an
    // error, false when all three failed.
    static void CheckInternetConnection(std::function<void(bool)> action);

    // Whether a relative path may be used inside the persistent or the built-in assets folder.
    static bool IsSafeRelativePath(std::string_view path);
    // The read-only folder of files shipped with the app; by default the first resource folder.
    static std::filesystem::path BuiltInAssetsPath();
    static void SetBuiltInAssetsPath(std::filesystem::path path);
    // A file:// address for an absolute path, percent-encoded.
    static std::string FileUrl(const std::filesystem::path& absolutePath);

private:
    static engine::Routine FetchRoutine(std::string server, std::string path, ResponseAction action);
    static engine::Routine CheckRoutine(std::function<void(bool)> action);
};

// Small helpers for maps.
class DictionaryExtension {
public:
    // Sets the key's value, adding the pair when the key is new.
    template <class Map, class K, class V>
    static void AddSafe(Map& dictionary, const K& key, V&& value) {
        dictionary.insert_or_assign(key, std::forward<V>(value));
    }
    template <class Map, class K, class V>
    static typename Map::mapped_type GetSafe(const Map& dictionary, const K& key, const V& defValue) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? typename Map::mapped_type(defValue) : it->second;
    }
};

}  // namespace BrelkPlugin
