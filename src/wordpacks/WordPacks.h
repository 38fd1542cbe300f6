#pragma once
// Word packs: asset bundles of new words (their level document, word table, pictures and spoken words)
// that a grown-up fetches from the word-pack server on the "More words" screen. An installed pack is a
// category of the little-ones and picture-clue modes: its card on their category screens opens the
// pack's own scene (its level choice), whose levels the game-play screens play like the game's own.
//
// A pack is kept in the persistent folder (AssetManager's cache) and loaded from there at every start,
// without the network. Installing one adds its three levels to the level data after the game's own
// categories (category 7 is the first pack; its level button n plays level n + 3 × 6) and its words
// to the picture database, where their pictures and voices are the bundle's resources.
//
// A word pack is a bundle whose first scene names the builder "WordPack", with the parameters "title"
// (its name on the screens), "picture" (a picture asset), "levels" (a level document of three levels)
// and "words" (a word table in the format of the game's word list). Every word of its levels is in
// its table, and every word of its table has the picture "Pictures/<word>" and the spoken word
// "Words/<word>" (in lower case). A bundle that is not such a pack is refused before it is cached.
//
// One instance for the run, on its own object that survives scene loads; it unloads its packs' bundles
// when it goes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class AssetBundle;
}
namespace BrelkPlugin {
class AssetManager;
}
class LevelData;

class WordPacks : public engine::Component {
public:
    static constexpr const char* kBuilder = "WordPack";
    static constexpr int kLevelsPerPack = 3;
    // Packs beyond this many are left installed but not shown (the category screens have room for four).
    static constexpr int kMaxShown = 4;

    // An installed pack.
    struct Pack {
        std::string name;     // of its bundle
        std::string title;    // "Sea"
        std::string picture;  // resource path of its picture
        std::string scene;    // scene path of its level choice
        int category = 0;     // its category number (GameManager::difficulty)
        int firstLevel = 0;   // the level number of its level button 1
        std::vector<std::string> words;
        std::shared_ptr<BrelkPlugin::AssetManager> manager;
    };
    // A pack the server offers.
    struct Offer {
        std::string name;
        std::string title;
        std::string language = "en";  // the language of its words ("fr"), English when the list names none
        int words = 0;
        long long bytes = 0;
    };

    // The instance; created on a new object named "WordPacks" when there is none.
    static WordPacks* Instance();
    static WordPacks* Existing();

    // In the order they were installed (at start-up: by name).
    const std::vector<Pack>& Installed() const { return packs_; }
    const Pack* Find(std::string_view name) const;
    const Pack* OfCategory(int category) const;
    // Changes whenever a pack has been installed.
    int Revision() const { return revision_; }
    // The cached packs are still being loaded (at start-up).
    bool Loading() const { return loading_; }
    bool Installing(std::string_view name) const;

    // Fetches the list of packs on offer (the word_packs_list setting); done(true, offers) or
    // done(false, {}) when it can't be fetched or read (logged). done is not called once this
    // instance is gone.
    void FetchOffers(std::function<void(bool, std::vector<Offer>)> done);
    // Downloads, checks and installs a pack: progress(percent) each frame of the download, then
    // done(true) once it is installed (at once when it already is) or done(false) (logged).
    void Install(const std::string& name, std::function<void(int)> progress, std::function<void(bool)> done);

    // Removes an installed pack: its file leaves the packs' folder of the persistent folder and it is no
    // longer installed (its category goes from the screens; the levels it added stay unreachable until
    // the next start). False (logged) when no pack of that name is installed, the name is no file of
    // that folder, or the file can't be deleted. A pack being fetched is not removed.
    bool Remove(const std::string& name);

    // The list's text: {"format": 1, "packs": [{"name", "title", "words", "bytes"}]}. Entries that
    // are not valid are left out (logged); false with the reason when the text is no such list.
    static bool ParseOffers(std::string_view json, std::vector<Offer>& offers, std::string& error);
    // The base address of the packs' bundles: the list's address up to its last '/'.
    static std::string BundleBase(std::string_view listUrl);
    // Why a bundle is not a word pack, or empty.
    static std::string CheckPack(const engine::AssetBundle& bundle);
    // The check the packs' bundles pass, once, off the main thread, before they are kept or loaded
    // (CheckPack; a test may count its runs). A bundle that passed it is adopted as it is.
    static inline std::function<std::string(const engine::AssetBundle&)> packCheck = &CheckPack;
    // Appends the levels of a pack after the complete levels of the level data, as a category of its
    // own (blank entries fill the last category of the level data); returns the category's number.
    static int AppendCategory(LevelData& levels, const LevelData& pack);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine LoadInstalled();
    engine::Routine Fetch(std::shared_ptr<BrelkPlugin::AssetManager> manager, std::string name,
                          std::function<void(bool)> done);
    engine::Routine FetchList(std::string url, std::function<void(bool, std::vector<Offer>)> done);
    std::shared_ptr<BrelkPlugin::AssetManager> MakeManager() const;
    // Adds a loaded pack (checked when it was read) to the level data and the picture database; false
    // (logged) when it can't be.
    bool Adopt(const std::shared_ptr<BrelkPlugin::AssetManager>& manager);

    std::vector<Pack> packs_;
    std::vector<std::string> installing_;
    int revision_ = 0;
    bool loading_ = false;
    static engine::Ref<WordPacks> instance;
};
