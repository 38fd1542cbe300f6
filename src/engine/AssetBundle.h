#pragma once
// Asset bundles: a zip archive of assets (pictures, sounds, level documents, word tables, texts) and of
// scene descriptions, with a manifest, loaded at run time. The format is described in
// docs/asset-bundles.md.
//
// Reading a bundle checks all of it before anything is used: the limits on its size, every member's
// name (none may lead out of the bundle), the manifest, every asset it names (present, of its kind) and
// every scene (naming a builder the game registered). A bundle that fails any check is refused as a
// whole, with the reason.
//
// A loaded bundle serves its assets through the engine's resources under "Bundles/<bundle>/<asset>"
// (so an Image's sprite or an AudioClip can name them), and its scenes can be loaded by the scene
// manager as "<bundle>/<scene>". A scene of a bundle is data: it names a builder of the game
// (BundleSceneBuilders) and gives it parameters. Nothing in a bundle is ever run. Unloading takes the
// bundle's resources and scenes away again. Two loaded bundles never share a name.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundleRequest;

enum class AssetKind { Picture, Sound, Levels, Words, Text };

// What a bundle may be at most; a larger one is refused.
struct AssetBundleLimits {
    size_t maxBytes = 16u * 1024u * 1024u;          // the archive itself
    size_t maxUnpackedBytes = 64u * 1024u * 1024u;  // the manifest and every asset, unpacked
    size_t maxEntries = 4096;                       // members of the archive
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kManifestName = "manifest.json";
    // Resource paths of loaded bundles' assets begin with this.
    static constexpr const char* kResourcePrefix = "Bundles/";

    using Limits = AssetBundleLimits;
    static constexpr size_t kMaxManifestBytes = 1024u * 1024u;

    // One asset of a bundle. Its bytes are gone once the bundle was unloaded with its objects.
    class Asset {
    public:
        const std::string& name() const { return name_; }
        AssetKind kind() const { return kind_; }
        // The archive member it was read from.
        const std::string& file() const { return file_; }
        // The path under which the resources serve it while its bundle is loaded.
        const std::string& resourcePath() const { return resourcePath_; }
        bool IsUnloaded() const { return !bytes_; }
        // Empty once unloaded.
        std::string_view bytes() const { return bytes_ ? std::string_view(*bytes_) : std::string_view(); }
        std::shared_ptr<const std::string> shared_bytes() const { return bytes_; }
        std::string text() const { return std::string(bytes()); }

    private:
        friend class AssetBundle;
        std::string name_;
        AssetKind kind_ = AssetKind::Text;
        std::string file_;
        std::string resourcePath_;
        std::shared_ptr<const std::string> bytes_;
    };

    struct SceneInfo {
        std::string name;     // as the manifest names it
        std::string path;     // the name the scene manager loads it by: "<bundle>/<name>"
        std::string builder;  // the game's builder it names
        std::map<std::string, std::string> parameters;
    };

    // Reads and checks a bundle without loading it (its resources and scenes are not served); nullptr
    // with the reason when it is refused.
    static std::shared_ptr<AssetBundle> Read(std::shared_ptr<const std::string> bytes, std::string& error,
                                             const Limits& limits = {});
    // Read in steps, for work that must stop between pieces (a frame's share in a browser): the archive's
    // directory and manifest, then one asset a step, then the scenes. The same checks as Read, which
    // takes every step at once.
    class Reading {
    public:
        Reading(std::shared_ptr<const std::string> bytes, const Limits& limits = {});
        ~Reading();
        Reading(Reading&&) noexcept;
        Reading& operator=(Reading&&) noexcept;
        // Reads the next piece; false once the reading has ended (read through, or refused).
        bool Step();
        // Once Step reported the end: the bundle, or nullptr with the reason.
        std::shared_ptr<AssetBundle> Result(std::string& error);

    private:
        struct State;
        std::unique_ptr<State> state_;
    };

    // Reads and loads.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::shared_ptr<const std::string> bytes,
                                                       std::string& error, const Limits& limits = {});
    // Reads and loads the file at a path of the persistent folder (engine::PersistentStorage).
    static std::shared_ptr<AssetBundle> LoadFromFile(std::string_view persistentPath, std::string& error,
                                                     const Limits& limits = {});

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static std::shared_ptr<AssetBundle> FindLoaded(std::string_view name);
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    // Changes whenever a bundle is loaded or unloaded, so that a cache of resources can tell when to
    // look again.
    static uint64_t LoadGeneration();

    // A bundle's name: 1 to 64 letters, digits, '-', '_' and '.', beginning with a letter or a digit
    // (so it is one safe file name).
    static bool IsValidName(std::string_view name);
    // An asset's name: 1 to 128 characters, segments of letters, digits, '-', '_' and '.' separated by
    // '/', no segment beginning with '.'.
    static bool IsValidAssetName(std::string_view name);
    static const char* KindName(AssetKind kind);
    // "Bundles/<bundle>/<asset>".
    static std::string ResourcePath(std::string_view bundle, std::string_view asset);

    const std::string& name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    // The bundle holds scenes.
    bool isStreamedSceneAssetBundle() const { return !scenes_.empty(); }
    // In the manifest's order.
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    const std::vector<SceneInfo>& Scenes() const { return scenes_; }
    bool Contains(std::string_view assetName) const;
    // The named asset, at once; nullptr when the bundle has none of that name or was unloaded.
    std::shared_ptr<const Asset> LoadAsset(std::string_view assetName) const;
    // The same as an operation that is done at once; it fails, with the reason, when there is no asset.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName) const;
    // Stops serving the bundle's resources and scenes; with unloadAllLoadedObjects the assets handed
    // out lose their bytes too.
    void Unload(bool unloadAllLoadedObjects);
    // "AssetBundle sea (23 assets, 1 scene)".
    std::string ToString() const;

    // Starts serving a bundle that was Read: its resources and scenes. False with the reason when a
    // bundle of its name is loaded already, or one of its scenes' names is taken.
    bool Load(std::string& error);

private:
    const Asset* Find(std::string_view assetName) const;

    std::string name_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::vector<SceneInfo> scenes_;
    bool loaded_ = false;
    bool unloaded_ = false;
};

}  // namespace engine
