#include "wordpacks/WordPacks.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "appflow/GameManager.h"
#include "appflow/PuzzleServices.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PersistentStorage.h"
#include "engine/PictureHeader.h"
#include "engine/WebRequest.h"
#include "engine/ui/InputField.h"
#include "plugin/AssetManager.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/PluginManager.h"
#include "common/ImageScriptable.h"
#include "common/LevelData.h"
#include "puzzle/WordSearchLayout.h"
#include "common/XmlReader.h"

engine::Ref<WordPacks> WordPacks::instance;

namespace {

using BrelkPlugin::AssetManager;
using Json = nlohmann::json;

constexpr size_t kMaxListBytes = 256 * 1024;
// In characters (a picture character in a title is one, however many bytes it takes).
constexpr int kMaxTitleLength = 40;

bool lettersOnly(std::string_view word) {
    if (word.empty()) return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// The words of a word table (a header line, then the word in the first column), upper case.
std::vector<std::string> tableWords(std::string_view tsv) {
    std::vector<std::string> words;
    auto db = ImageScriptable::FromWordListText(tsv);
    for (const auto& entry : db->Images) words.push_back(ImageScriptable::ToUpper(entry.name));
    return words;
}

struct PackParts {
    std::string title, picture, levels, words;
};

// The parameters of a pack's first scene; false when it has none that names the pack builder.
bool partsOf(const engine::AssetBundle& bundle, PackParts& parts) {
    if (bundle.Scenes().empty() || bundle.Scenes().front().builder != WordPacks::kBuilder) return false;
    const auto& p = bundle.Scenes().front().parameters;
    auto get = [&](const char* key) {
        auto it = p.find(key);
        return it == p.end() ? std::string() : it->second;
    };
    parts = {get("title"), get("picture"), get("levels"), get("words")};
    return true;
}

}  // namespace

namespace {
// The installed packs add their levels and words to the level reader and the picture table as soon as
// the puzzle services are made.
const bool kMadeWithPuzzleServices = (AddPuzzleService([] { WordPacks::Instance(); }), true);
}  // namespace

WordPacks* WordPacks::Existing() {
    return instance.Get();
}

WordPacks* WordPacks::Instance() {
    if (!instance) {
        auto* g = engine::GameObject::Create("WordPacks");
        g->AddComponent<WordPacks>();
        // Inside a scene build the creation step waits for the builder; take the role at once.
        if (!instance) instance = g->GetComponent<WordPacks>();
    }
    return instance.Get();
}

void WordPacks::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
    StartRoutine(LoadInstalled());
}

void WordPacks::OnDestroy() {
    if (instance.Get() != this) return;
    for (Pack& pack : packs_)
        if (pack.manager) pack.manager->UnloadAssets();
    packs_.clear();
    instance.Reset();
}

const WordPacks::Pack* WordPacks::Find(std::string_view name) const {
    for (const Pack& p : packs_)
        if (p.name == name) return &p;
    return nullptr;
}

const WordPacks::Pack* WordPacks::OfCategory(int category) const {
    for (const Pack& p : packs_)
        if (p.category == category) return &p;
    return nullptr;
}

bool WordPacks::Installing(std::string_view name) const {
    return std::find(installing_.begin(), installing_.end(), name) != installing_.end();
}

std::shared_ptr<AssetManager> WordPacks::MakeManager() const {
    const std::string base = BundleBase(BrelkPlugin::BrelkPluginConfig::WORD_PACKS_URL());
    BrelkPlugin::PluginManager* plugin = BrelkPlugin::PluginManager::Instance();
    auto manager = plugin ? plugin->GetAssetManager(base) : std::make_shared<AssetManager>(base);
    manager->contentCheck = packCheck;
    return manager;
}

engine::Routine WordPacks::LoadInstalled() {
    loading_ = true;
    std::vector<std::string> names;
    // No folder: nothing was ever installed.
    engine::PersistentStorage::ListFiles(AssetManager::kFolder, names);
    for (const std::string& name : names) {
        // A write cut short (the game killed while it kept a pack) leaves a file of no use: it goes. Only
        // one copy of the game uses the folder, so no write of another is under way.
        if (engine::PersistentStorage::IsPartialWriteName(name)) {
            engine::Debug::Log("WordPacks: removed " + name + ", left by a write that was cut short");
            engine::PersistentStorage::Remove(std::string(AssetManager::kFolder) + "/" + name);
            continue;
        }
        // Whatever else lies in the folder is no pack.
        if (!AssetManager::IsSafeBundleName(name) || Find(name)) continue;
        auto manager = MakeManager();
        co_await manager->DownloadOrLoadAssetBundle(name);
        if (manager->assetBundle) Adopt(manager);
    }
    loading_ = false;
}

void WordPacks::Install(const std::string& name, std::function<void(int)> progress,
                        std::function<void(bool)> done) {
    if (Find(name)) {
        if (done) done(true);
        return;
    }
    if (!AssetManager::IsSafeBundleName(name)) {
        engine::Debug::LogError("WordPacks: refused to install \"" + name + "\": it is no pack's name");
        if (done) done(false);
        return;
    }
    if (Installing(name)) return;
    auto manager = MakeManager();
    if (progress) manager->downloadProgress.Add(std::move(progress));
    installing_.push_back(name);
    StartRoutine(Fetch(std::move(manager), name, std::move(done)));
}

engine::Routine WordPacks::Fetch(std::shared_ptr<AssetManager> manager, std::string name,
                                 std::function<void(bool)> done) {
    co_await manager->DownloadOrLoadAssetBundle(name);
    installing_.erase(std::remove(installing_.begin(), installing_.end(), name), installing_.end());
    const bool installed = manager->assetBundle && Adopt(manager);
    if (!installed) engine::Debug::LogWarning("WordPacks: the pack " + name + " was not installed");
    if (done) done(installed);
}

bool WordPacks::Remove(const std::string& name) {
    const auto it = std::find_if(packs_.begin(), packs_.end(), [&](const Pack& p) { return p.name == name; });
    // Only a name that is one file name, and a file listed in the packs' folder, is deleted.
    const std::string path = std::string(AssetManager::kFolder) + "/" + name;
    std::vector<std::string> files;
    const bool listed = AssetManager::IsSafeBundleName(name) && engine::PersistentStorage::IsSafePath(path) &&
                        engine::PersistentStorage::ListFiles(AssetManager::kFolder, files) &&
                        std::find(files.begin(), files.end(), name) != files.end();
    if (it == packs_.end() || !listed || Installing(name)) {
        engine::Debug::LogError("WordPacks: refused to remove \"" + name +
                                "\": it is no installed pack of the folder " + AssetManager::kFolder);
        return false;
    }
    if (auto removed = engine::PersistentStorage::Remove(path); !removed) {
        engine::Debug::LogError("WordPacks: couldn't remove the pack " + path + ": " + removed.error);
        return false;
    }
    if (it->manager) it->manager->UnloadAssets();
    engine::Debug::Log("WordPacks: removed the pack " + name + " (" + it->title + ")");
    packs_.erase(it);
    ++revision_;
    // The removal is kept even should the game end at once (a browser writes its storage back later).
    engine::PersistentStorage::Flush([name](bool kept) {
        if (!kept)
            engine::Debug::LogWarning("WordPacks: the storage did not confirm the removal of the pack " + name);
    });
    return true;
}

void WordPacks::FetchOffers(std::function<void(bool, std::vector<Offer>)> done) {
    StartRoutine(FetchList(BrelkPlugin::BrelkPluginConfig::WORD_PACKS_URL(), std::move(done)));
}

engine::Routine WordPacks::FetchList(std::string url, std::function<void(bool, std::vector<Offer>)> done) {
    auto request = engine::WebRequest::Get(url);
    request->SetTimeout(BrelkPlugin::BrelkPluginConfig::REQUEST_TIMEOUT());
    request->SetMaxBytes(kMaxListBytes);
    co_await request->SendWebRequest();
    std::vector<Offer> offers;
    if (request->result() != engine::WebRequestResult::Success) {
        engine::Debug::LogWarning("WordPacks: couldn't fetch the list of packs from " +
                                  engine::WebRequest::RedactUrl(url) + ": " + request->error());
        if (done) done(false, {});
        co_return;
    }
    std::string error;
    if (!ParseOffers(request->text(), offers, error)) {
        engine::Debug::LogError("WordPacks: the list of packs from " + engine::WebRequest::RedactUrl(url) +
                                " is refused: " + error);
        if (done) done(false, {});
        co_return;
    }
    if (done) done(true, std::move(offers));
}

bool WordPacks::ParseOffers(std::string_view text, std::vector<Offer>& offers, std::string& error) {
    Json list;
    if (!engine::JsonText::Parse(text, list, error)) {
        error = "it is " + error;
        return false;
    }
    if (!list.is_object() || !list.contains("packs") || !list["packs"].is_array()) {
        error = "it is not an object with a list \"packs\"";
        return false;
    }
    if (!list.contains("format") || !list["format"].is_number_integer() ||
        list["format"].get<long long>() != 1) {
        error = "it is not of format 1";
        return false;
    }
    offers.clear();
    std::set<std::string> seen;
    for (const Json& p : list["packs"]) {
        const bool valid = p.is_object() && p.contains("name") && p["name"].is_string() &&
                           p.contains("title") && p["title"].is_string() &&
                           AssetManager::IsSafeBundleName(p["name"].get<std::string>());
        if (!valid) {
            engine::Debug::LogWarning(
                "WordPacks: an entry of the list of packs has no valid name and title: " +
                engine::JsonText::Quote(p));
            continue;
        }
        Offer o;
        o.name = p["name"].get<std::string>();
        o.title = p["title"].get<std::string>();
        if (o.title.empty() || engine::Utf8Length(o.title) > kMaxTitleLength || !seen.insert(o.name).second) {
            engine::Debug::LogWarning("WordPacks: the list's entry for " + o.name +
                                      " is left out (a title of 1 to 40 characters, each name once)");
            continue;
        }
        if (p.contains("language") && p["language"].is_string()) o.language = p["language"].get<std::string>();
        if (p.contains("words") && p["words"].is_number_integer())
            o.words = std::max(0, p["words"].get<int>());
        if (p.contains("bytes") && p["bytes"].is_number_integer())
            o.bytes = std::max<long long>(0, p["bytes"].get<long long>());
        offers.push_back(std::move(o));
    }
    return true;
}

std::string WordPacks::BundleBase(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t slash = url.rfind('/');
    if (slash == std::string_view::npos || slash < hostStart) return std::string(url) + "/";
    return std::string(url.substr(0, slash + 1));
}

std::string WordPacks::CheckPack(const engine::AssetBundle& bundle) {
    PackParts parts;
    if (!partsOf(bundle, parts)) return std::string("its first scene does not name the builder ") + kBuilder;
    if (parts.title.empty() || engine::Utf8Length(parts.title) > kMaxTitleLength)
        return "its title is empty or longer than 40 characters";
    auto assetOf = [&](const std::string& name,
                       engine::AssetKind kind) -> std::shared_ptr<const engine::AssetBundle::Asset> {
        auto asset = bundle.LoadAsset(name);
        return asset && asset->kind() == kind ? asset : nullptr;
    };
    auto picture = assetOf(parts.picture, engine::AssetKind::Picture);
    if (!picture) return "its picture \"" + parts.picture + "\" is no picture of it";
    if (std::string why = engine::PictureHeader::Check(picture->bytes()); !why.empty())
        return "its picture \"" + parts.picture + "\" is refused: " + why;
    auto levelsAsset = assetOf(parts.levels, engine::AssetKind::Levels);
    if (!levelsAsset) return "its levels \"" + parts.levels + "\" are no level document of it";
    auto wordsAsset = assetOf(parts.words, engine::AssetKind::Words);
    if (!wordsAsset) return "its words \"" + parts.words + "\" are no word table of it";

    LevelData levels;
    if (std::string error = levels.parseXmlFile(levelsAsset->text()); !error.empty())
        return "its level document does not parse: " + error;
    if (levels.levelCount() != kLevelsPerPack)
        return "its level document holds " + std::to_string(levels.levelCount()) + " levels, not " +
               std::to_string(kLevelsPerPack);

    const std::vector<std::string> table = tableWords(wordsAsset->text());
    if (table.empty()) return "its word table holds no word";
    for (const std::string& word : table) {
        const std::string lower = ImageScriptable::ToLower(word);
        auto wordPicture = assetOf("Pictures/" + lower, engine::AssetKind::Picture);
        if (!wordPicture) return "the word " + word + " has no picture";
        if (std::string why = engine::PictureHeader::Check(wordPicture->bytes()); !why.empty())
            return "the picture of the word " + word + " is refused: " + why;
        if (!assetOf("Words/" + lower, engine::AssetKind::Sound))
            return "the word " + word + " has no spoken word";
    }
    for (int n = 1; n <= levels.levelCount(); ++n) {
        LevelEntry entry;
        if (std::string bad = levels.levelAt(n, entry); !bad.empty()) return bad;
        if (entry.gridSize < 2 || entry.gridSize > 12 || entry.wordsCount < 1)
            return "level " + std::to_string(n) + " asks for a grid of " + std::to_string(entry.gridSize) +
                   " and " + std::to_string(entry.wordsCount) + " words";
        const auto pool = WordSearchLayout::splitPool(entry.questring);
        if (static_cast<int>(pool.size()) < entry.wordsCount)
            return "level " + std::to_string(n) + " has fewer words than it hides";
        for (const std::string& word : pool) {
            const std::string upper = ImageScriptable::ToUpper(word);
            if (!lettersOnly(word))
                return "the word \"" + word + "\" of level " + std::to_string(n) +
                       " is not of the letters A-Z";
            if (static_cast<int>(word.size()) > entry.gridSize)
                return "the word " + upper + " of level " + std::to_string(n) + " is longer than its grid";
            if (std::find(table.begin(), table.end(), upper) == table.end())
                return "the word " + upper + " of level " + std::to_string(n) + " is not in its word table";
        }
    }
    return {};
}

int WordPacks::AppendCategory(LevelData& levels, const LevelData& pack) {
    // Entries of a level that stopped the parse halfway are addressed by nothing: drop them so that
    // the six lists stay parallel.
    const size_t complete = static_cast<size_t>(levels.levelCount());
    for (auto* list : {&levels.wordsList, &levels.gridSizeList, &levels.wordsCountList,
                       &levels.difficultyList, &levels.categoryList, &levels.subcategoryList})
        list->resize(complete);
    auto append = [&](const LevelData& from, size_t k) {
        levels.wordsList.push_back(from.wordsList[k]);
        levels.gridSizeList.push_back(from.gridSizeList[k]);
        levels.wordsCountList.push_back(from.wordsCountList[k]);
        levels.difficultyList.push_back(from.difficultyList[k]);
        levels.categoryList.push_back(from.categoryList[k]);
        levels.subcategoryList.push_back(from.subcategoryList[k]);
    };
    LevelData blank;
    blank.wordsList = blank.gridSizeList = blank.wordsCountList = {""};
    blank.difficultyList = blank.categoryList = blank.subcategoryList = {""};
    while (levels.levelCount() % kLevelsPerPack != 0) append(blank, 0);
    const int category = levels.levelCount() / kLevelsPerPack + 1;
    for (size_t k = 0; k < static_cast<size_t>(kLevelsPerPack) && k < static_cast<size_t>(pack.levelCount());
         ++k)
        append(pack, k);
    return category;
}

bool WordPacks::Adopt(const std::shared_ptr<AssetManager>& manager) {
    const auto& bundle = manager->assetBundle;
    if (!bundle || Find(bundle->name())) return bundle != nullptr;
    // The manager's content check (packCheck) passed when the bundle was read; only its parts are taken.
    PackParts parts;
    const auto levelsAsset = partsOf(*bundle, parts) ? bundle->LoadAsset(parts.levels) : nullptr;
    const auto wordsAsset = levelsAsset ? bundle->LoadAsset(parts.words) : nullptr;
    if (!wordsAsset) {
        engine::Debug::LogError("WordPacks: the bundle " + bundle->name() +
                                " is no word pack: it names no pack builder, levels and words");
        manager->UnloadAssets();
        return false;
    }
    LevelData levels;
    levels.parseXmlFile(levelsAsset->text());

    Pack pack;
    pack.name = bundle->name();
    pack.title = parts.title;
    pack.picture = engine::AssetBundle::ResourcePath(bundle->name(), parts.picture);
    pack.scene = bundle->GetAllScenePaths().front();
    pack.words = tableWords(wordsAsset->text());
    pack.manager = manager;
    XmlReader* reader = XmlReader::Instance();
    pack.category = AppendCategory(*reader, levels);
    pack.firstLevel = (pack.category - 1) * kLevelsPerPack + 1;

    if (GameManager* gm = GameManager::Existing(); gm && gm->imagesDatabase) {
        for (const std::string& word : pack.words) {
            const std::string lower = ImageScriptable::ToLower(word);
            gm->imagesDatabase->Images.push_back(
                {lower, engine::AssetBundle::ResourcePath(pack.name, "Pictures/" + lower)});
            gm->imagesDatabase->Sounds.push_back(
                {lower, engine::AssetBundle::ResourcePath(pack.name, "Words/" + lower)});
        }
    } else {
        engine::Debug::LogWarning("WordPacks: there is no picture database for the words of " + pack.name);
    }
    engine::Debug::Log("WordPacks: the pack " + pack.name + " (" + pack.title + ") is category " +
                       std::to_string(pack.category) + ", levels " + std::to_string(pack.firstLevel) +
                       " to " + std::to_string(pack.firstLevel + kLevelsPerPack - 1));
    packs_.push_back(std::move(pack));
    ++revision_;
    return true;
}
