#include "plugin/AssetManager.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/BackgroundWork.h"
#include "engine/Log.h"
#include "engine/PersistentStorage.h"
#include "engine/Scene.h"
#include "engine/WebRequest.h"
#include "plugin/BrelkPluginConfig.h"
#include "common/LevelData.h"

namespace BrelkPlugin {
namespace {

std::string cachePath(const std::string& name) {
    return std::string(AssetManager::kFolder) + "/" + name;
}

}  // namespace

AssetManager::AssetManager(std::string baseUri)
    : uri(std::move(baseUri)),
      localStoragePath((engine::Application::PersistentDataPath() / kFolder).generic_string()) {}

bool AssetManager::IsSafeBundleName(std::string_view name) {
    return engine::AssetBundle::IsValidName(name);
}

engine::AssetBundle::Limits AssetManager::Limits() {
    engine::AssetBundle::Limits limits;
    limits.maxBytes = BrelkPluginConfig::MAX_BUNDLE_BYTES();
    // Pictures and sounds hardly shrink in a zip: four times the archive is room enough for any real
    // bundle and keeps a small archive from unpacking to a flood.
    limits.maxUnpackedBytes = 4 * limits.maxBytes;
    return limits;
}

std::string AssetManager::Check(const engine::AssetBundle& bundle, const std::string& name) const {
    return CheckWith(bundle, name, contentCheck);
}

bool AssetManager::Present(const std::string& name) {
    std::vector<std::string> files;
    if (auto listed = engine::PersistentStorage::ListFiles(kFolder, files); !listed) {
        // No folder yet (or one that can't be read): make it; the bundle is absent.
        if (auto made = engine::PersistentStorage::CreateFolder(kFolder); !made)
            engine::Debug::LogError("AssetManager: couldn't make the folder " + localStoragePath + ": " + made.error);
        return false;
    }
    bool present = false;
    for (const std::string& file : files) {
        engine::Debug::Log("file " + file);
        if (file == name) present = true;
    }
    return present;
}

bool AssetManager::IsCached(const std::string& name) {
    return IsSafeBundleName(name) && Present(name);
}

std::string AssetManager::CheckWith(const engine::AssetBundle& bundle, const std::string& name,
                                    const std::function<std::string(const engine::AssetBundle&)>& contentCheck) {
    if (bundle.name() != name) return "its manifest names it " + bundle.name() + ", not " + name;
    for (const std::string& assetName : bundle.GetAllAssetNames()) {
        auto asset = bundle.LoadAsset(assetName);
        if (!asset || asset->kind() != engine::AssetKind::Levels) continue;
        LevelData levels;
        const std::string error = levels.parseXmlFile(asset->text());
        if (!error.empty()) return "its level document " + assetName + " does not parse: " + error;
        if (levels.levelCount() == 0) return "its level document " + assetName + " holds no level";
        for (int n = 1; n <= levels.levelCount(); ++n) {
            LevelEntry entry;
            if (std::string bad = levels.levelAt(n, entry); !bad.empty())
                return "level " + std::to_string(n) + " of its level document " + assetName +
                       " is refused: " + bad;
        }
    }
    if (contentCheck) return contentCheck(bundle);
    return {};
}

std::shared_ptr<engine::AsyncOperation> AssetManager::Prepare(std::shared_ptr<Prepared> out,
                                                              std::vector<uint8_t> downloaded,
                                                              const std::string& name) const {
    // The work in steps: the bytes (read from the cache, or the download's), the bundle unpacked an asset a
    // step, the checks, and the write of a download that passed. Everything it needs is its own.
    struct Job {
        enum class Phase { Bytes, Unpack, Check, Store };
        std::shared_ptr<Prepared> out;
        std::vector<uint8_t> downloaded;
        std::string name;
        engine::AssetBundle::Limits limits;
        std::function<std::string(const engine::AssetBundle&)> check;
        Phase phase = Phase::Bytes;
        bool fromCache = false;
        std::shared_ptr<const std::string> bytes;
        std::optional<engine::AssetBundle::Reading> reading;

        // A refused bundle: a cached file left there would count as present for ever and never be
        // fetched again.
        bool Refuse() {
            out->bundle.reset();
            if (fromCache)
                if (auto removed = engine::PersistentStorage::Remove(cachePath(name)); !removed)
                    out->removeError = removed.error;
            return false;
        }
        bool Step() {
            switch (phase) {
                case Phase::Bytes: {
                    fromCache = downloaded.empty();
                    std::string read;
                    if (fromCache) {
                        if (auto done = engine::PersistentStorage::Read(cachePath(name), read); !done) {
                            out->why = "it can't be read: " + done.error;
                            return false;
                        }
                    } else {
                        read.assign(downloaded.begin(), downloaded.end());
                        std::vector<uint8_t>().swap(downloaded);
                    }
                    bytes = std::make_shared<const std::string>(std::move(read));
                    reading.emplace(bytes, limits);
                    phase = Phase::Unpack;
                    return true;
                }
                case Phase::Unpack:
                    if (reading->Step()) return true;
                    out->bundle = reading->Result(out->why);
                    reading.reset();
                    if (!out->bundle) return Refuse();
                    phase = Phase::Check;
                    return true;
                case Phase::Check:
                    out->why = CheckWith(*out->bundle, name, check);
                    if (!out->why.empty()) return Refuse();
                    phase = Phase::Store;
                    return !fromCache;
                case Phase::Store:
                    // A whole-file write: the file appears complete under its name, or not at all.
                    if (auto written = engine::PersistentStorage::Write(cachePath(name), *bytes); !written)
                        out->writeError = written.error;
                    return false;
            }
            return false;
        }
    };
    auto job = std::make_shared<Job>();
    job->out = std::move(out);
    job->downloaded = std::move(downloaded);
    job->name = name;
    job->limits = Limits();
    job->check = contentCheck;
    return engine::BackgroundWork::RunSteps([job] { return job->Step(); });
}

bool AssetManager::Adopt(const Prepared& prepared, const std::string& name, bool fromCache) {
    if (!prepared.bundle) {
        if (fromCache) {
            engine::Debug::LogError("AssetManager: the cached bundle " + localStoragePath + "/" + name +
                                    " does not open (" + prepared.why +
                                    "); it is deleted and fetched again on the next request");
            if (!prepared.removeError.empty())
                engine::Debug::LogError("AssetManager: couldn't delete " + cachePath(name) + ": " +
                                        prepared.removeError);
        } else {
            engine::Debug::LogError("AssetManager: the downloaded bundle " + name + " is refused (" +
                                    prepared.why + "); nothing is stored");
        }
        return false;
    }
    if (!prepared.writeError.empty()) {
        engine::Debug::LogError("AssetManager: couldn't store the bundle " + localStoragePath + "/" + name +
                                ": " + prepared.writeError);
        return false;
    }
    // Loaded meanwhile (by another manager): that is the bundle.
    if (auto loaded = engine::AssetBundle::FindLoaded(name)) {
        assetBundle = std::move(loaded);
        return true;
    }
    std::string why;
    if (!prepared.bundle->Load(why)) {
        engine::Debug::LogError("AssetManager: the bundle " + name + " can't be loaded: " + why);
        return false;
    }
    assetBundle = prepared.bundle;
    return true;
}

engine::Routine AssetManager::DownloadOrLoadAssetBundle(std::string assetBundleName) {
    // The routine keeps the manager alive while it runs when the manager is shared (as
    // PluginManager::GetAssetManager makes it); otherwise the caller keeps it.
    return Run(this, weak_from_this().lock(), std::move(assetBundleName));
}

engine::Routine AssetManager::Run(AssetManager* self, std::shared_ptr<AssetManager> keep, std::string name) {
    (void)keep;
    if (!IsSafeBundleName(name)) {
        engine::Debug::LogError("AssetManager: refused the bundle name \"" + name +
                                "\": a bundle's name is one file name of letters, digits, '-', '_' and '.'");
        co_return;
    }
    const std::string bundlePath = self->localStoragePath + "/" + name;
    engine::Debug::Log("bundle path " + bundlePath);

    if (self->Present(name)) {
        if (auto loaded = engine::AssetBundle::FindLoaded(name)) {
            // Loaded already (by this manager or another): that is the bundle.
            self->assetBundle = std::move(loaded);
        } else {
            // Read, unpacked and checked off the main thread; loaded here.
            auto prepared = std::make_shared<Prepared>();
            co_await self->Prepare(prepared, {}, name);
            if (!self->Adopt(*prepared, name, true)) co_return;
        }
        co_await engine::NextFrame{};
        engine::Debug::Log("assetBundle " + self->assetBundle->ToString());
        co_return;
    }
    if (engine::PersistentStorage::Exists(cachePath(name))) co_return;

    const engine::AssetBundle::Limits limits = Limits();
    auto request = engine::WebRequest::Get(self->uri + name);
    request->SetTimeout(BrelkPluginConfig::REQUEST_TIMEOUT());
    request->SetMaxBytes(limits.maxBytes);
    auto operation = request->SendWebRequest();
    while (!operation->isDone()) {
        // Every byte may be in a frame before the request completes: a request still running reports at
        // most 99.
        if (self->downloadProgress.HasListeners())
            self->downloadProgress.Raise(std::min(99, static_cast<int>(operation->downloadProgress() * 100)));
        co_await engine::NextFrame{};
    }
    if (operation->result() != engine::WebRequestResult::Success) {
        engine::Debug::LogWarning("AssetManager: the download of the bundle " + name +
                                  " failed: " + request->error() + "; nothing is stored");
        co_return;
    }
    if (operation->bytes().empty()) {
        engine::Debug::LogWarning("AssetManager: the download of the bundle " + name +
                                  " brought nothing; nothing is stored");
        co_return;
    }

    // Unpacked and checked in memory as a whole, then written, off the main thread; checked once, and
    // loaded here as it was checked.
    auto prepared = std::make_shared<Prepared>();
    co_await self->Prepare(prepared, operation->TakeBytes(), name);
    if (prepared->bundle && prepared->writeError.empty()) {
        // The bundle is offered only once it is kept: a browser writes its storage back a moment later,
        // and a page closed in between would lose it.
        auto kept = std::make_shared<int>(-1);
        engine::PersistentStorage::Flush([kept](bool ok) { *kept = ok ? 1 : 0; });
        if (*kept < 0) {
            engine::WaitUntil untilKept{[kept] { return *kept >= 0; }};
            co_await untilKept;
        }
        if (*kept == 0)
            engine::Debug::LogWarning("AssetManager: the bundle " + name +
                                      " may not be there at the next start: the storage did not confirm it");
    }
    if (self->Adopt(*prepared, name, false)) {
        co_await engine::NextFrame{};
        engine::Debug::Log("assetBundle " + self->assetBundle->ToString());
    }
}

std::shared_ptr<const engine::AssetBundle::Asset> AssetManager::LoadAsset(const std::string& assetName) {
    // A failed request leaves no earlier request's asset behind.
    bundleRequest.reset();
    if (!assetBundle) return nullptr;
    auto request = assetBundle->LoadAssetAsync(assetName);
    if (!request->isDone() || !request->succeeded()) {
        engine::Debug::LogWarning("AssetManager: " + request->error());
        return nullptr;
    }
    bundleRequest = std::move(request);
    return bundleRequest->asset;
}

std::optional<std::vector<std::string>> AssetManager::GetAssetNames() const {
    if (!assetBundle) return std::nullopt;
    return assetBundle->GetAllAssetNames();
}

void AssetManager::UnloadAssets() {
    if (!assetBundle) return;
    assetBundle->Unload(true);
    assetBundle.reset();
    bundleRequest.reset();
}

std::shared_ptr<engine::AsyncOperation> AssetManager::LoadSceneFromBundle() {
    if (!assetBundle || !assetBundle->isStreamedSceneAssetBundle()) return nullptr;
    return engine::SceneManager::LoadSceneAsync(assetBundle->GetAllScenePaths().front());
}

}  // namespace BrelkPlugin
