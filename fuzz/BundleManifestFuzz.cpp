// Asset bundles (AssetBundle::Read and LoadFromMemory) over a zip archive made in memory: the input is
// a flags character at its end and a manifest; the archive holds the manifest and, for every asset the
// manifest names, a member at its "file" with content fit for its "kind" (unless the flags leave the
// first one out, spoil every content, or add a member whose name leads out of the bundle). Then
//  - refused: a reason is given, and nothing is loaded (no bundle, no scene, the same generation);
//  - read: the bundle's name is a valid one, every asset has a safe member name, a known kind, is
//    present in the archive with the bytes it holds there and is served at its resource path; the
//    scenes are named "<bundle>/<scene>" after a builder this program has;
//  - loaded: it is found by its name and its scenes are registered; unloading takes all of it away.
#include <zip.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "engine/AssetBundle.h"
#include "engine/BundleSceneBuilders.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/LibzipArchiveReader.h"

using engine::AssetBundle;
using engine::AssetKind;

namespace {

std::string TinyPng() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
        0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

// Content that passes the check of a kind (anything for a kind that is not one).
std::string ContentFor(const std::string& kind) {
    if (kind == "picture") return TinyPng();
    if (kind == "sound") return std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0');
    if (kind == "levels")
        return "<Lexmora><level gridSize=\"5\" wordsCount=\"3\" difficultyLevel=\"EASY\" category=\"c\" "
               "subCategory=\"s\">CAT,DOG,COW</level></Lexmora>";
    if (kind == "words") return "word\temoji\tcategory\nCAT\t?\tc\n";
    return "some text";
}

// A zip archive of the members (a later member of a name replaces an earlier one), in memory.
std::string Zip(const std::map<std::string, std::string>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source) return {};
    zip_source_keep(source);
    zip_t* zip = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(source);
        return {};
    }
    for (const auto& [name, bytes] : members) {
        zip_source_t* member = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!member || zip_file_add(zip, name.c_str(), member, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(member);
            zip_discard(zip);
            zip_source_free(source);
            return {};
        }
    }
    std::string out;
    if (zip_close(zip) != 0) {
        zip_discard(zip);
    } else if (zip_source_open(source) == 0) {
        zip_source_seek(source, 0, SEEK_END);
        const zip_int64_t length = zip_source_tell(source);
        zip_source_seek(source, 0, SEEK_SET);
        out.resize(length > 0 ? size_t(length) : 0);
        if (zip_source_read(source, out.data(), out.size()) != zip_int64_t(out.size())) out.clear();
        zip_source_close(source);
    }
    zip_source_free(source);
    return out;
}

// The rule for a member name, written out again: segments of letters, digits, '-', '_' and '.',
// separated by '/', none empty or beginning with '.'.
bool SafeMemberName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string segment =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment[0] == '.') return false;
        for (unsigned char c : segment)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '.'))
                return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

const std::map<AssetKind, std::string> kKinds = {{AssetKind::Picture, "picture"},
                                                 {AssetKind::Sound, "sound"},
                                                 {AssetKind::Levels, "levels"},
                                                 {AssetKind::Words, "words"},
                                                 {AssetKind::Text, "text"}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    engine::PlatformServices services;
    services.archives = std::make_shared<engine::desktop::LibzipArchiveReader>();
    engine::Platform::Install(services);
    engine::BundleSceneBuilders::Register("WordPack", [](engine::Scene&, const engine::BundleScene&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const char flags = static_cast<char>(bytes[size - 1]);
    const std::string manifestText(reinterpret_cast<const char*>(bytes), size - 1);
    const bool leaveOutFirst = flags & 1, spoil = flags & 2, leadOut = flags & 4;

    // The members, by what the manifest asks for.
    std::map<std::string, std::string> members{{AssetBundle::kManifestName, manifestText}};
    std::string firstFile;
    const nlohmann::json manifest = nlohmann::json::parse(manifestText, nullptr, false);
    if (manifest.is_object() && manifest.contains("assets") && manifest["assets"].is_array()) {
        for (const auto& a : manifest["assets"]) {
            if (!a.is_object() || !a.contains("file") || !a["file"].is_string()) continue;
            const std::string file = a["file"].get<std::string>();
            if (file.empty() || file.size() > 200 || file.find('\0') != std::string::npos ||
                file == AssetBundle::kManifestName)
                continue;
            if (firstFile.empty()) firstFile = file;
            const std::string kind =
                a.contains("kind") && a["kind"].is_string() ? a["kind"].get<std::string>() : "";
            members[file] = spoil ? std::string("\xFF\xFE spoilt", 8) : ContentFor(kind);
        }
    }
    if (leaveOutFirst && !firstFile.empty()) members.erase(firstFile);
    if (leadOut) members["../outside.txt"] = "text";
    const std::string archive = Zip(members);
    if (archive.empty()) return 0;

    const uint64_t generation = AssetBundle::LoadGeneration();
    const auto scenesBefore = engine::SceneManager::RegisteredScenes();
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(std::make_shared<const std::string>(archive), error);
    if (!bundle) {
        FUZZ_CHECK(!error.empty(), "a bundle was refused without a reason");
        FUZZ_CHECK(AssetBundle::GetAllLoadedAssetBundles().empty(), "a refused bundle left a bundle loaded");
        FUZZ_CHECK(AssetBundle::LoadGeneration() == generation, "a refused bundle changed what is loaded");
        FUZZ_CHECK(engine::SceneManager::RegisteredScenes() == scenesBefore,
                   "a refused bundle registered scenes");
        return 0;
    }
    FUZZ_CHECK(!leadOut, "a bundle with a member leading out of it was taken");
    FUZZ_CHECK(AssetBundle::IsValidName(bundle->name()), "the bundle's name is not valid: " + bundle->name());
    FUZZ_CHECK(bundle->IsLoaded() && AssetBundle::FindLoaded(bundle->name()) == bundle,
               "a taken bundle is not loaded");
    FUZZ_CHECK(AssetBundle::LoadGeneration() != generation, "loading did not change the generation");
    std::set<std::string> names;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        FUZZ_CHECK(names.insert(name).second, "the asset " + name + " is there twice");
        FUZZ_CHECK(SafeMemberName(name) && AssetBundle::IsValidAssetName(name),
                   "the asset name is not safe: " + name);
        const auto asset = bundle->LoadAsset(name);
        FUZZ_CHECK(asset && bundle->Contains(name), "the listed asset " + name + " can't be loaded");
        FUZZ_CHECK(kKinds.count(asset->kind()), "the asset " + name + " is of no known kind");
        FUZZ_CHECK(members.count(asset->file()) && members[asset->file()] == asset->bytes(),
                   "the asset " + name + " does not hold the bytes of its member " + asset->file());
        FUZZ_CHECK(!spoil || asset->file() == AssetBundle::kManifestName,
                   "a spoilt asset was taken: " + name);
        FUZZ_CHECK(asset->resourcePath() == AssetBundle::kResourcePrefix + bundle->name() + "/" + name,
                   "the asset " + name + " is served at " + asset->resourcePath());
    }
    if (leaveOutFirst && !firstFile.empty())
        for (const std::string& name : names)
            FUZZ_CHECK(bundle->LoadAsset(name)->file() != firstFile,
                       "an asset of a missing member was taken");
    for (const auto& scene : bundle->Scenes()) {
        FUZZ_CHECK(scene.path == bundle->name() + "/" + scene.name, "the scene path is " + scene.path);
        FUZZ_CHECK(engine::BundleSceneBuilders::Has(scene.builder), "a scene names an unknown builder");
        FUZZ_CHECK(engine::SceneManager::IsRegistered(scene.path),
                   "the scene " + scene.path + " is not registered");
    }

    AssetBundle::UnloadAllAssetBundles(true);
    FUZZ_CHECK(AssetBundle::GetAllLoadedAssetBundles().empty(), "unloading left a bundle loaded");
    FUZZ_CHECK(engine::SceneManager::RegisteredScenes() == scenesBefore, "unloading left scenes registered");
    for (const std::string& name : names)
        FUZZ_CHECK(!bundle->LoadAsset(name), "an unloaded asset is still served");
    return 0;
}
