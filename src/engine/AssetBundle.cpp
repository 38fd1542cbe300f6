#include "engine/AssetBundle.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/AssetBundleRequest.h"
#include "engine/BundleSceneBuilders.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PersistentStorage.h"
#include "engine/Scene.h"
#include "engine/platform/ArchiveReader.h"
#include "engine/platform/PersistentFiles.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>>& loadedBundles() {
    static std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> loaded;
    return loaded;
}
uint64_t g_generation = 1;

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}
bool alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One segment of a name: name characters, not beginning with '.'.
bool validSegment(std::string_view s) {
    if (s.empty() || s.front() == '.') return false;
    for (char c : s)
        if (!nameChar(c)) return false;
    return true;
}

bool validBuilderName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!alnum(c) && c != '_') return false;
    return true;
}

// A member's name stays inside the bundle: the rules of the persistent folder's paths (no absolute path,
// no empty, "." or ".." segment, no backslash, no control character) and no drive letter. A folder's
// name may end in '/'.
bool memberStaysInside(std::string_view name) {
    if (!name.empty() && name.back() == '/') name.remove_suffix(1);
    if (!PersistentFiles::IsSafePath(name)) return false;
    return name.find(':') == std::string_view::npos;
}

bool validUtf8Text(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        size_t extra;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (n - i - 1 < extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool kindFromName(std::string_view name, AssetKind& kind) {
    static const std::pair<const char*, AssetKind> kinds[] = {{"picture", AssetKind::Picture},
                                                              {"sound", AssetKind::Sound},
                                                              {"levels", AssetKind::Levels},
                                                              {"words", AssetKind::Words},
                                                              {"text", AssetKind::Text}};
    for (auto& [n, k] : kinds)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

// Why the bytes are not an asset of the kind, or empty.
std::string checkContent(AssetKind kind, std::string_view bytes) {
    switch (kind) {
        case AssetKind::Picture:
            if (bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
                return "it is not a PNG picture";
            return {};
        case AssetKind::Sound:
            if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return {};
            if (bytes.substr(0, 4) == "OggS") return {};
            return "it is not a WAV or Ogg sound";
        case AssetKind::Levels:
        case AssetKind::Words:
        case AssetKind::Text:
            if (!validUtf8Text(bytes)) return "it is not UTF-8 text";
            return {};
    }
    return "unknown kind";
}

// A scene parameter's value as text; false for arrays, objects and null.
bool parameterText(const Json& v, std::string& out) {
    if (v.is_string())
        out = v.get<std::string>();
    else if (v.is_boolean())
        out = v.get<bool>() ? "true" : "false";
    else if (v.is_number_integer())
        out = std::to_string(v.get<long long>());
    else if (v.is_number())
        out = v.dump();
    else
        return false;
    return true;
}

}  // namespace

bool AssetBundle::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64 || !alnum(name.front())) return false;
    for (char c : name)
        if (!nameChar(c)) return false;
    return true;
}

bool AssetBundle::IsValidAssetName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (!validSegment(name.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

const char* AssetBundle::KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture:
            return "picture";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Levels:
            return "levels";
        case AssetKind::Words:
            return "words";
        case AssetKind::Text:
            return "text";
    }
    return "?";
}

std::string AssetBundle::ResourcePath(std::string_view bundle, std::string_view asset) {
    return std::string(kResourcePrefix) + std::string(bundle) + "/" + std::string(asset);
}

// What a reading keeps between its steps.
struct AssetBundle::Reading::State {
    std::shared_ptr<const std::string> bytes;
    Limits limits;
    std::unique_ptr<ArchiveReader::Archive> archive;
    std::map<std::string, size_t, std::less<>> members;
    size_t unpacked = 0;
    Json manifest;
    Json assets;
    std::set<std::string, std::less<>> assetNames;
    size_t nextAsset = 0;
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
    bool begun = false, done = false;
};

AssetBundle::Reading::Reading(std::shared_ptr<const std::string> bytes, const Limits& limits)
    : state_(std::make_unique<State>()) {
    state_->bytes = std::move(bytes);
    state_->limits = limits;
}

AssetBundle::Reading::~Reading() = default;
AssetBundle::Reading::Reading(Reading&&) noexcept = default;
AssetBundle::Reading& AssetBundle::Reading::operator=(Reading&&) noexcept = default;

bool AssetBundle::Reading::Step() {
    State& st = *state_;
    if (st.done) return false;
    auto refuse = [&](std::string why) {
        st.error = std::move(why);
        st.bundle.reset();
        st.done = true;
        return false;
    };
    const Limits& limits = st.limits;
    std::string why;
    auto readMember = [&](std::string_view name, size_t maxBytes, std::string& out) -> bool {
        const auto& entries = st.archive->Entries();
        auto it = st.members.find(name);
        if (it == st.members.end() || entries[it->second].folder) {
            why = "it is not in the archive";
            return false;
        }
        const size_t room = limits.maxUnpackedBytes - st.unpacked;
        if (!st.archive->Read(it->second, std::min(maxBytes, room), out, why)) {
            if (maxBytes > room && entries[it->second].size > room)
                why = "the bundle unpacks to more than the limit of " +
                      std::to_string(limits.maxUnpackedBytes) + " bytes";
            return false;
        }
        st.unpacked += out.size();
        return true;
    };

    if (!st.begun) {
        // The archive's directory and the manifest.
        st.begun = true;
        const auto& bytes = st.bytes;
        if (!bytes || bytes->empty()) return refuse("it is empty");
        if (bytes->size() > limits.maxBytes)
            return refuse("it is " + std::to_string(bytes->size()) + " bytes, more than the limit of " +
                          std::to_string(limits.maxBytes));
        const auto& reader = Platform::Services().archives;
        if (!reader) return refuse("no archive reader is installed");
        st.archive = reader->Open(bytes, why);
        if (!st.archive) return refuse(why);

        // Every member, used or not, stays inside the bundle; each name once.
        const auto& entries = st.archive->Entries();
        if (entries.size() > limits.maxEntries)
            return refuse("it has " + std::to_string(entries.size()) + " members, more than the limit of " +
                          std::to_string(limits.maxEntries));
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& name = entries[i].name;
            if (!memberStaysInside(name))
                return refuse("its member \"" + name + "\" would lead out of the bundle");
            if (!st.members.emplace(name, i).second) return refuse("its member \"" + name + "\" is there twice");
        }

        std::string manifestText;
        if (!readMember(kManifestName, kMaxManifestBytes, manifestText))
            return refuse(std::string("its manifest ") + kManifestName + " can't be read: " + why);
        Json& manifest = st.manifest;
        if (std::string error; !JsonText::Parse(manifestText, manifest, error))
            return refuse("its manifest is " + error);
        if (!manifest.is_object()) return refuse("its manifest is not a JSON object");

        st.bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
        const Json& format = manifest.contains("format") ? manifest["format"] : Json();
        if (!format.is_number_integer() || format.get<long long>() != kFormatVersion)
            return refuse("its manifest is not of format " + std::to_string(kFormatVersion));
        if (!manifest.contains("name") || !manifest["name"].is_string() ||
            !IsValidName(manifest["name"].get<std::string>()))
            return refuse("its manifest gives no valid bundle name");
        st.bundle->name_ = manifest["name"].get<std::string>();

        st.assets = manifest.contains("assets") ? manifest["assets"] : Json::array();
        if (!st.assets.is_array()) return refuse("its manifest's \"assets\" is not a list");
        return true;
    }

    if (st.nextAsset < st.assets.size()) {
        // One asset a step: it is unpacked and its content checked.
        const size_t i = st.nextAsset++;
        const Json& a = st.assets[i];
        const std::string where = "asset " + std::to_string(i + 1);
        if (!a.is_object() || !a.contains("name") || !a.contains("kind") || !a.contains("file") ||
            !a["name"].is_string() || !a["kind"].is_string() || !a["file"].is_string())
            return refuse(where + " of the manifest lacks a name, kind or file");
        auto asset = std::make_shared<Asset>();
        asset->name_ = a["name"].get<std::string>();
        asset->file_ = a["file"].get<std::string>();
        if (!IsValidAssetName(asset->name_))
            return refuse(where + " has the name \"" + asset->name_ + "\", which is not valid");
        if (!st.assetNames.insert(asset->name_).second)
            return refuse("the asset \"" + asset->name_ + "\" is named twice");
        if (!kindFromName(a["kind"].get<std::string>(), asset->kind_))
            return refuse("the asset \"" + asset->name_ + "\" is of the unknown kind \"" +
                          a["kind"].get<std::string>() + "\"");
        std::string content;
        if (!readMember(asset->file_, limits.maxUnpackedBytes, content))
            return refuse("the asset \"" + asset->name_ + "\" (" + asset->file_ + ") can't be read: " + why);
        if (std::string bad = checkContent(asset->kind_, content); !bad.empty())
            return refuse("the asset \"" + asset->name_ + "\" (" + asset->file_ + ") is refused: " + bad);
        asset->bytes_ = std::make_shared<const std::string>(std::move(content));
        asset->resourcePath_ = ResourcePath(st.bundle->name_, asset->name_);
        st.bundle->assets_.push_back(std::move(asset));
        return true;
    }

    // Last, the scenes.
    st.done = true;
    const Json& manifest = st.manifest;
    const Json scenes = manifest.contains("scenes") ? manifest["scenes"] : Json::array();
    if (!scenes.is_array()) return refuse("its manifest's \"scenes\" is not a list");
    std::set<std::string> sceneNames;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        const std::string where = "scene " + std::to_string(i + 1);
        if (!s.is_object() || !s.contains("name") || !s.contains("builder") || !s["name"].is_string() ||
            !s["builder"].is_string())
            return refuse(where + " of the manifest lacks a name or builder");
        SceneInfo info;
        info.name = s["name"].get<std::string>();
        info.builder = s["builder"].get<std::string>();
        if (!validSegment(info.name) || info.name.size() > 64)
            return refuse(where + " has the name \"" + info.name + "\", which is not valid");
        if (!sceneNames.insert(info.name).second)
            return refuse("the scene \"" + info.name + "\" is named twice");
        if (!validBuilderName(info.builder) || !BundleSceneBuilders::Has(info.builder))
            return refuse("the scene \"" + info.name + "\" names the builder \"" + info.builder +
                          "\", which this program does not have");
        if (s.contains("parameters")) {
            const Json& p = s["parameters"];
            if (!p.is_object())
                return refuse("the parameters of the scene \"" + info.name + "\" are not an object");
            for (auto it = p.begin(); it != p.end(); ++it) {
                std::string value;
                if (!parameterText(it.value(), value))
                    return refuse("the parameter \"" + it.key() + "\" of the scene \"" + info.name +
                                  "\" is not a text, number or yes/no");
                info.parameters[it.key()] = std::move(value);
            }
        }
        info.path = st.bundle->name_ + "/" + info.name;
        st.bundle->scenes_.push_back(std::move(info));
    }
    // What was read is kept by the bundle alone.
    st.archive.reset();
    st.bytes.reset();
    return false;
}

std::shared_ptr<AssetBundle> AssetBundle::Reading::Result(std::string& error) {
    if (!state_->done) {
        error = "it was not read to the end";
        return nullptr;
    }
    if (!state_->bundle) error = state_->error;
    return state_->bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::Read(std::shared_ptr<const std::string> bytes, std::string& error,
                                               const Limits& limits) {
    Reading reading(std::move(bytes), limits);
    while (reading.Step()) {
    }
    return reading.Result(error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::shared_ptr<const std::string> bytes,
                                                         std::string& error, const Limits& limits) {
    auto bundle = Read(std::move(bytes), error, limits);
    if (!bundle || !bundle->Load(error)) return nullptr;
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(std::string_view persistentPath, std::string& error,
                                                       const Limits& limits) {
    std::string bytes;
    PersistentStorage::Result read = PersistentStorage::Read(persistentPath, bytes);
    if (!read) {
        error = "the file can't be read: " + read.error;
        return nullptr;
    }
    return LoadFromMemory(std::make_shared<const std::string>(std::move(bytes)), error, limits);
}

bool AssetBundle::Load(std::string& error) {
    auto& loaded = loadedBundles();
    if (loaded.count(name_)) {
        error = "another bundle named " + name_ + " is loaded";
        return false;
    }
    for (const SceneInfo& s : scenes_)
        if (SceneManager::IsRegistered(s.path)) {
            error = "the scene " + s.path + " is registered already";
            return false;
        }
    std::weak_ptr<AssetBundle> self = weak_from_this();
    for (size_t i = 0; i < scenes_.size(); ++i) {
        SceneManager::RegisterScene(scenes_[i].path, [self, i](Scene& scene) {
            std::shared_ptr<AssetBundle> bundle = self.lock();
            if (!bundle || !bundle->loaded_) {
                Debug::LogError("The bundle of the scene " + scene.Name() + " is no longer loaded");
                return;
            }
            const SceneInfo& info = bundle->scenes_[i];
            BundleSceneBuilder build = BundleSceneBuilders::Find(info.builder);
            if (!build) {
                Debug::LogError("The scene " + info.path + " names the builder " + info.builder +
                                ", which is not registered");
                return;
            }
            build(scene, BundleScene{bundle, info});
        });
    }
    loaded[name_] = shared_from_this();
    loaded_ = true;
    ++g_generation;
    return true;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> out;
    for (auto& [name, bundle] : loadedBundles()) out.push_back(bundle);
    return out;
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
    auto& loaded = loadedBundles();
    auto it = loaded.find(name);
    return it == loaded.end() ? nullptr : it->second;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllObjects);
}

uint64_t AssetBundle::LoadGeneration() {
    return g_generation;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    out.reserve(assets_.size());
    for (auto& a : assets_) out.push_back(a->name_);
    return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    out.reserve(scenes_.size());
    for (auto& s : scenes_) out.push_back(s.path);
    return out;
}

const AssetBundle::Asset* AssetBundle::Find(std::string_view assetName) const {
    for (auto& a : assets_)
        if (a->name_ == assetName) return a.get();
    return nullptr;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return Find(assetName) != nullptr;
}

std::shared_ptr<const AssetBundle::Asset> AssetBundle::LoadAsset(std::string_view assetName) const {
    if (unloaded_) return nullptr;
    for (auto& a : assets_)
        if (a->name_ == assetName) return a;
    return nullptr;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName) const {
    auto request = std::make_shared<AssetBundleRequest>();
    if (unloaded_) {
        request->Complete(false, "the bundle " + name_ + " is unloaded");
        return request;
    }
    request->asset = LoadAsset(assetName);
    request->SetProgress(1);
    if (request->asset)
        request->Complete(true);
    else
        request->Complete(false,
                          "the bundle " + name_ + " has no asset named \"" + std::string(assetName) + "\"");
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloaded_) return;
    unloaded_ = true;
    if (loaded_) {
        for (const SceneInfo& s : scenes_) SceneManager::UnregisterScene(s.path);
        auto& loaded = loadedBundles();
        auto keep = shared_from_this();  // the registry may hold the last reference
        if (auto it = loaded.find(name_); it != loaded.end() && it->second.get() == this) loaded.erase(it);
        loaded_ = false;
        ++g_generation;
    }
    if (unloadAllLoadedObjects)
        for (auto& a : assets_) a->bytes_.reset();
}

std::string AssetBundle::ToString() const {
    return "AssetBundle " + name_ + " (" + std::to_string(assets_.size()) +
           (assets_.size() == 1 ? " asset, " : " assets, ") + std::to_string(scenes_.size()) +
           (scenes_.size() == 1 ? " scene)" : " scenes)");
}

}  // namespace engine
