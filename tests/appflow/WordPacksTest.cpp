// Word packs in the game, against a real HTTP server on 127.0.0.1 serving the pack the build made: the
// More words card behind the parental gate, the shop's list and its progress bar, the pack as a
// category of the picture-clue and little-ones modes played to a victory, still there after a restart
// without the network; and the pieces underneath (the list, the pack check, the levels added).
#include <gtest/gtest.h>

#include "common/WordBook.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RoadTestSupport.h"
#include "wordpacks/WordPacks.h"
#include "wordpacks/WordShop.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/BundleSceneBuilders.h"
#include "engine/BundleTestSupport.h"
#include "engine/PersistentStorage.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/AssetManager.h"
#include "plugin/ui/parentalgate/ParentalGate.h"
#include "puzzle/GamePlay.h"
#include "common/LevelData.h"
#include "modes/wordsearch/WordSearchGenerator.h"
#include "common/XmlReader.h"
#include "support/FileServer.h"
#include "support/ShapeCheck.h"
#include "plugin/ads/AdService.h"

namespace {

namespace fs = std::filesystem;
using road_test::DataFolder;
using road_test::Game;
using road_test::WaitFor;
using namespace bundletest;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pack the build made, and its list.
std::string BuiltPack() {
    return readFile(fs::path(LEXMORA_PACKS_DIR) / "sea");
}
std::string BuiltList() {
    return readFile(fs::path(LEXMORA_PACKS_DIR) / "packs.json");
}

const std::vector<std::string> kSeaWords = {"CRAB",   "SEAL",   "SHARK",  "SQUID",   "CORAL",
                                            "OYSTER", "SHRIMP", "ANCHOR", "DOLPHIN", "LOBSTER"};

engine::Text* TextOf(engine::GameObject* under, const std::string& child) {
    engine::Transform* t = under ? under->transform->Find(child) : nullptr;
    return t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
}

// Finds every word of the board as a finger would; returns the words found.
std::vector<std::string> SolveBoard(Game& game) {
    std::vector<std::string> found;
    WordSearchGenerator* generator = WordSearchGenerator::Instance();
    if (!generator) return found;
    const auto placed = generator->Layout().placedWords;
    for (const auto& p : placed) {
        auto centre = [](int cell) {
            return WordSearchGenerator::blockArr.at(static_cast<size_t>(cell))->transform->Position();
        };
        game.h.PressWorld(centre(p.startCell));
        game.h.DragWorld(centre(p.endCell()), 0, 6);
        game.h.ReleaseWorld(centre(p.endCell()));
        found.push_back(p.word);
        GamePlay* gp = GamePlay::Instance();
        if (gp && gp->PopupCanvas) game.h.StepUntil([&] { return !gp->PopupCanvas->ActiveSelf(); }, 400);
        game.h.Step(2);
    }
    return found;
}

// Answers the one open parental gate, rightly or by closing it.
void AnswerTheGate(Game& game, bool rightAnswer) {
    auto gates = game.h.GetEngine().FindObjectsOfType<BrelkPlugin::UI::Parentalgate::ParentalGate>();
    ASSERT_EQ(gates.size(), 1u) << "one parental gate is open";
    if (rightAnswer)
        for (char digit : gates[0]->answer) gates[0]->ButtonPressed(std::string(1, digit));
    else
        gates[0]->Exit();
    game.h.StepSeconds(1.5);
}

// Opens the gate of the More words card and answers it.
void PassTheGate(Game& game, bool rightAnswer) {
    game.Tap("MoreWords");
    game.h.StepSeconds(0.3);
    AnswerTheGate(game, rightAnswer);
    game.Settle();
}

class WordPacksRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.bound());
        server.Serve("/packs/packs.json", BuiltList());
        server.Serve("/packs/sea", BuiltPack());
    }
    void TearDown() override { engine::AssetBundle::UnloadAllAssetBundles(true); }
    void PointAtServer() {
        ASSERT_EQ(BrelkPlugin::BrelkPluginConfig::Set("word_packs_list", server.Url("/packs/packs.json")),
                  "");
    }
    fs::path Cached(const std::string& name) const {
        return engine::Application::PersistentDataPath() / BrelkPlugin::AssetManager::kFolder / name;
    }

    DataFolder data;
    testsupport::FileServer server;
};

// The whole road: the shop behind the gate, the download with its progress bar, the pack as a category
// played to a victory; then a new run without the network, where the pack is still there to play.
TEST_F(WordPacksRoad, DownloadedInstalledPlayedAndStillThereAfterARestart) {
    {
        Game game(data.Options());
        PointAtServer();
        game.Open("categorySelectionCanvas");
        game.PassGuards();
        PassTheGate(game, true);
        ASSERT_EQ(game.Active(), "MoreWords");

        auto* shop = game.h.GetEngine().FindObjectsOfType<WordShop>().front();
        ASSERT_TRUE(WaitFor(game, [&] { return !shop->Rows().empty(); }));
        engine::GameObject* row = game.h.Find("Pack_sea");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(TextOf(row, "Title")->text, "Sea");
        EXPECT_EQ(TextOf(row, "Note")->text, "10 words · " + WordShop::SizeText(BuiltPack().size()));
        EXPECT_EQ(shop->status->text, WordShop::kChoose);

        // Half of the pack arrives, then the server waits: the bar shows the progress so far.
        server.Hold("/packs/sea");
        game.PassGuards();
        game.Tap(row->transform->Find("Get")->gameObject);
        engine::GameObject* bar = row->transform->Find("Progress")->gameObject;
        auto* fill = row->transform->Find("Progress/Fill")->gameObject->GetComponent<engine::RectTransform>();
        const float width = shop->Rows()[0].barWidth;
        ASSERT_TRUE(WaitFor(game, [&] { return fill->sizeDelta.x >= 0.45f * width; }));
        EXPECT_TRUE(bar->ActiveInHierarchy());
        game.h.Step(10);
        EXPECT_LT(fill->sizeDelta.x, width) << "the rest waits on the server";
        EXPECT_NE(TextOf(row, "Note")->text.find("Fetching… "), std::string::npos);
        EXPECT_FALSE(shop->Rows()[0].get->interactable);
        server.Release();
        ASSERT_TRUE(WaitFor(game, [&] { return TextOf(row, "Note")->text == WordShop::kReady; }));
        EXPECT_EQ(TextOf(row, "Get/GetLabel")->text, "Ready");
        EXPECT_TRUE(fs::is_regular_file(Cached("sea")));
        EXPECT_EQ(server.Hits("/packs/sea"), 1);

        // The pack is a category of the picture clues.
        game.PassGuards();
        game.BackAndSettle();
        ASSERT_EQ(game.Active(), "categorySelectionCanvas");
        game.PassGuards();
        game.TapAndSettle("Mode_ImageClue");
        ASSERT_EQ(game.Active(), "ImageClueCategory");
        game.h.Step(2);
        engine::GameObject* card = game.h.Find("7");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(TextOf(card, "Name")->text, "Sea");
        EXPECT_EQ(card->transform->Find("Picture")->gameObject->GetComponent<engine::Image>()->sprite,
                  "Bundles/sea/Pictures/dolphin");
        auto rect = card->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_GE(rect.height, 140);
        EXPECT_GE(rect.y, 110) << "above the banner";

        game.PassGuards();
        game.TapAndSettle("7");
        EXPECT_EQ(GameManager::difficulty, 7);
        ASSERT_EQ(game.Active(), "sea/Sea");
        EXPECT_EQ(TextOf(game.h.Find("Topic"), "TopicName")->text, "Sea");
        game.PassGuards();
        game.TapAndSettle("Level1");
        ASSERT_EQ(game.Active(), "ImageClueEasy");
        EXPECT_EQ(GameManager::levelNumber, 19);
        game.h.StepSeconds(1.2);

        // The words to find are the pack's, shown with the bundle's pictures.
        const auto words = WordSearchGenerator::Instance()->questionArray;
        ASSERT_EQ(words.size(), 3u);
        for (const std::string& w : words)
            EXPECT_NE(std::find(kSeaWords.begin(), kSeaWords.end(), w), kSeaWords.end()) << w;
        const std::string firstPicture = GamePlay::Instance()->ImagesHolderList[0]->sprite;
        EXPECT_EQ(firstPicture.rfind("Bundles/sea/Pictures/", 0), 0u) << firstPicture;
        ASSERT_NE(engine::Resources::LoadBundled(firstPicture), nullptr);

        game.h.ClearSounds();
        SolveBoard(game);
        ASSERT_TRUE(game.h.StepUntil([&] { return game.h.SoundCount("Sounds/victory") > 0; }, 600));
        int spoken = 0;
        for (const auto& name : game.h.SoundNames())
            if (name.rfind("Bundles/sea/Words/", 0) == 0) ++spoken;
        EXPECT_EQ(spoken, 3) << "each found word is spoken with the pack's voice";
    }

    // A new run with no word-pack server: the pack loads from the persistent folder.
    const int requests = server.TotalHits();
    {
        Game game(data.Options());
        ASSERT_EQ(BrelkPlugin::BrelkPluginConfig::Set("word_packs_list", "http://127.0.0.1:9/packs.json"),
                  "");
        game.Open("KidsCategory");
        // The cached pack is read and checked on the worker thread, so its card comes after some real time.
        ASSERT_TRUE(WaitFor(game, [&] {
            engine::GameObject* card = game.h.Find("7");
            return card && card->ActiveInHierarchy();
        }));
        game.PassGuards();
        game.TapAndSettle("7");
        ASSERT_EQ(game.Active(), "sea/Sea");
        game.PassGuards();
        game.TapAndSettle("Level2");
        ASSERT_EQ(game.Active(), "Kids");
        EXPECT_EQ(GameManager::levelNumber, 20);
        game.h.StepSeconds(1.2);
        const auto words = WordSearchGenerator::Instance()->questionArray;
        ASSERT_EQ(words.size(), 5u);
        for (const std::string& w : words)
            EXPECT_NE(std::find(kSeaWords.begin(), kSeaWords.end(), w), kSeaWords.end()) << w;
        game.h.ClearSounds();
        SolveBoard(game);
        ASSERT_TRUE(game.h.StepUntil([&] { return game.h.SoundCount("Sounds/victory") > 0; }, 600));
    }
    EXPECT_EQ(server.TotalHits(), requests) << "nothing was asked of a server after the restart";
}

TEST_F(WordPacksRoad, TheShopOpensOnlyBehindTheRightAnswer) {
    Game game(data.Options());
    PointAtServer();
    game.Open("categorySelectionCanvas");
    game.PassGuards();
    PassTheGate(game, false);
    EXPECT_EQ(game.Active(), "categorySelectionCanvas");
    EXPECT_EQ(server.TotalHits(), 0);

    // A second tap while the gate is open adds no second gate.
    game.PassGuards();
    game.Tap("MoreWords");
    game.h.StepSeconds(0.3);
    game.Tap("MoreWords");
    game.h.StepSeconds(0.3);
    EXPECT_EQ(game.h.GetEngine().FindObjectsOfType<BrelkPlugin::UI::Parentalgate::ParentalGate>().size(), 1u);
}

TEST_F(WordPacksRoad, AListThatCanNotBeFetchedSaysSoAndCanBeTriedAgain) {
    Game game(data.Options());
    ASSERT_EQ(BrelkPlugin::BrelkPluginConfig::Set("word_packs_list", server.Url("/later/packs.json")), "");
    game.Open("MoreWords");
    auto* shop = game.h.GetEngine().FindObjectsOfType<WordShop>().front();
    ASSERT_TRUE(WaitFor(game, [&] { return shop->status->text == WordShop::kNoList; }));
    EXPECT_TRUE(game.h.Find("Retry")->ActiveSelf());
    EXPECT_TRUE(shop->Rows().empty());

    server.Serve("/later/packs.json", BuiltList());
    game.Tap("Retry");
    ASSERT_TRUE(WaitFor(game, [&] { return !shop->Rows().empty(); }));
    EXPECT_FALSE(game.h.Find("Retry")->ActiveSelf());
    EXPECT_EQ(shop->status->text, WordShop::kChoose);
}

// "More words" lists the packs of the language of the words first, each group in the list's order.
TEST_F(WordPacksRoad, PacksOfTheLanguageOfTheWordsComeFirst) {
    server.Serve("/packs/packs.json", R"({"format": 1, "packs": [
        {"name": "sea", "title": "Sea"},
        {"name": "mer", "title": "La mer", "language": "fr"},
        {"name": "farm", "title": "Farm", "language": "en"},
        {"name": "ferme", "title": "La ferme", "language": "fr"},
        {"name": "mar", "title": "El mar", "language": "es"}]})");
    const struct {
        WordLanguage words;
        std::vector<std::string> order;
    } cases[] = {{WordLanguage::French, {"mer", "ferme", "sea", "farm", "mar"}},
                 {WordLanguage::English, {"sea", "farm", "mer", "ferme", "mar"}},
                 {WordLanguage::Spanish, {"mar", "sea", "mer", "farm", "ferme"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(WordLetters::Code(c.words)));
        Game game(data.Options());
        WordBook::Choose(c.words);
        PointAtServer();
        game.Open("MoreWords");
        auto* shop = game.h.GetEngine().FindObjectsOfType<WordShop>().front();
        ASSERT_TRUE(WaitFor(game, [&] { return !shop->Rows().empty(); }));
        std::vector<std::string> shown;
        for (const auto& row : shop->Rows()) shown.push_back(row.name);
        EXPECT_EQ(shown, c.order);
    }
}

// A bundle that is no word pack (here: a word without its picture) is refused: the row says it did not
// work, nothing is cached and no category appears.
TEST_F(WordPacksRoad, ARefusedPackIsNotInstalled) {
    Bundle broken = WordPack("pond");
    broken.assets.erase(broken.assets.begin() + 2);  // the second word's picture
    server.Serve("/packs/packs.json",
                 R"({"format": 1, "packs": [{"name": "pond", "title": "Pond", "words": 6}]})");
    server.Serve("/packs/pond", broken.Bytes());
    Game game(data.Options());
    PointAtServer();
    game.Open("MoreWords");
    auto* shop = game.h.GetEngine().FindObjectsOfType<WordShop>().front();
    ASSERT_TRUE(WaitFor(game, [&] { return !shop->Rows().empty(); }));
    game.PassGuards();
    game.Tap(game.h.Find("Pack_pond")->transform->Find("Get")->gameObject);
    engine::GameObject* row = game.h.Find("Pack_pond");
    ASSERT_TRUE(WaitFor(game, [&] { return TextOf(row, "Note")->text == WordShop::kFailed; }));
    EXPECT_TRUE(game.h.Log().ContainsError("the word DUCK has no picture"));
    EXPECT_FALSE(fs::exists(Cached("pond")));
    EXPECT_TRUE(WordPacks::Existing()->Installed().empty());
    EXPECT_TRUE(shop->Rows()[0].get->interactable) << "it can be tried again";
}

// A kill while a pack was being kept leaves its half-written file beside the packs: the next start takes
// it for no pack (no error, nothing loaded) and clears it away.
TEST_F(WordPacksRoad, AHalfWrittenPackFileIsNoPack) {
    const fs::path folder = data.Options().dataDir / BrelkPlugin::AssetManager::kFolder;
    fs::create_directories(folder);
    const std::string pack = BuiltPack();
    std::ofstream(folder / "sea.part-4242-1", std::ios::binary) << pack;
    std::ofstream(folder / "sea.part-4242-2", std::ios::binary) << pack.substr(0, pack.size() / 2);
    Game game(data.Options());
    WordPacks::Instance();
    ASSERT_TRUE(WaitFor(game, [&] { return !WordPacks::Existing()->Loading(); }));
    EXPECT_TRUE(WordPacks::Existing()->Installed().empty());
    EXPECT_FALSE(game.h.Log().ContainsError("sea.part-4242"));
    EXPECT_FALSE(fs::exists(folder / "sea.part-4242-1"));
    EXPECT_FALSE(fs::exists(folder / "sea.part-4242-2"));
}

TEST(WordPackFiles, OnlyTheNamesOfCutShortWritesAreTakenForThem) {
    for (const char* name : {"sea.part-4242-1", "my.pack.part-1-22"})
        EXPECT_TRUE(engine::PersistentStorage::IsPartialWriteName(name)) << name;
    for (const char* name : {"sea", "sea.part", "sea.part-", "sea.part-12", "sea.part-1-x", ".part-1-2", "part-1-2",
                             "sea.part-1-2.zip"})
        EXPECT_FALSE(engine::PersistentStorage::IsPartialWriteName(name)) << name;
}

// ---- the pieces underneath

TEST(WordPackList, OffersAreReadAndBadEntriesLeftOut) {
    std::vector<WordPacks::Offer> offers;
    std::string error;
    ASSERT_TRUE(WordPacks::ParseOffers(R"({"format": 1, "packs": [
        {"name": "sea", "title": "Sea", "words": 10, "bytes": 711510},
        {"name": "../up", "title": "Up"},
        {"name": "space", "title": ""},
        {"name": "sea", "title": "Sea again"},
        {"title": "No name"},
        {"name": "moon", "title": "Moon", "words": "many"}]})",
                                       offers, error))
        << error;
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].name, "sea");
    EXPECT_EQ(offers[0].language, "en") << "a pack that names no language is English";
    EXPECT_EQ(offers[0].title, "Sea");
    EXPECT_EQ(offers[0].words, 10);
    EXPECT_EQ(offers[0].bytes, 711510);
    EXPECT_EQ(offers[1].name, "moon");
    EXPECT_EQ(offers[1].words, 0);

    for (const char* bad :
         {"", "[]", R"({"packs": []})", R"({"format": 2, "packs": []})", R"({"format": 1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WordPacks::ParseOffers(bad, offers, error));
        EXPECT_FALSE(error.empty());
    }
    // The list the build made reads.
    ASSERT_TRUE(WordPacks::ParseOffers(BuiltList(), offers, error)) << error;
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].title, "Sea");
    EXPECT_EQ(offers[0].words, 10);
    EXPECT_EQ(offers[0].language, "en");
    ASSERT_TRUE(WordPacks::ParseOffers(R"({"format": 1, "packs": [{"name": "mer", "title": "Mer", "language": "fr"}]})",
                                       offers, error));
    EXPECT_EQ(offers[0].language, "fr");
}

// A list nested 120,000 deep fits in its size limit; it is refused, not written to the log, and an entry
// that is left out is quoted in at most 200 characters.
TEST(WordPackList, DeepNestingIsRefusedAndBadEntriesAreQuotedShort) {
    std::vector<WordPacks::Offer> offers;
    std::string error;
    const std::string deep = R"({"format": 1, "packs": [)" + std::string(120000, '[') + std::string(120000, ']') + "]}";
    ASSERT_LT(deep.size(), 256u * 1024) << "within the list's size limit";
    EXPECT_FALSE(WordPacks::ParseOffers(deep, offers, error));
    EXPECT_EQ(error, "it is nested deeper than 64 levels");

    engine::LogCapture log;
    const std::string longEntry = R"({"format": 1, "packs": [{"name": ")" + std::string(10000, 'n') + R"("}]})";
    ASSERT_TRUE(WordPacks::ParseOffers(longEntry, offers, error)) << error;
    EXPECT_TRUE(offers.empty());
    ASSERT_EQ(log.Count("has no valid name and title"), 1);
    for (const auto& entry : log.Entries()) EXPECT_LT(entry.message.size(), 400u) << entry.message.substr(0, 100);
}

// Titles are limited to 40 characters, not bytes: 20 animals of 4 bytes each are a title.
TEST(WordPackList, TitlesAreCountedInCharacters) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string title;
        bool taken;
    };
    const Case cases[] = {
        {repeat("\xF0\x9F\x90\xA2", 20), true},  // 20 turtles, 80 bytes
        {repeat("\xC3\xA9", 40), true},            // 40 letters of 2 bytes
        {repeat("\xC3\xA9", 41), false},
        {repeat("a", 41), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<WordPacks::Offer> offers;
        std::string error;
        const nlohmann::json list = {{"format", 1}, {"packs", {{{"name", "pond"}, {"title", c.title}}}}};
        ASSERT_TRUE(WordPacks::ParseOffers(list.dump(), offers, error)) << error;
        EXPECT_EQ(offers.size(), c.taken ? 1u : 0u);

        engine::Harness h;
        RegisterGameScenes();
        Bundle b = WordPack();
        b.scenes[0]["parameters"]["title"] = c.title;
        auto bundle = engine::AssetBundle::Read(std::make_shared<const std::string>(b.Bytes()), error);
        ASSERT_NE(bundle, nullptr) << error;
        EXPECT_EQ(WordPacks::CheckPack(*bundle).empty(), c.taken) << WordPacks::CheckPack(*bundle);
    }
}

TEST(WordPackList, BundlesSitBesideTheList) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://packs.example.org/lexmora/packs.json", "https://packs.example.org/lexmora/"},
        {"http://127.0.0.1:8765/packs.json", "http://127.0.0.1:8765/"},
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765/"},
        {"https://host/a/list.json?v=2#top", "https://host/a/"},
    };
    for (const auto& [list, base] : cases) EXPECT_EQ(WordPacks::BundleBase(list), base) << list;
}

TEST(WordPackLevels, APackIsACategoryOfItsOwnAfterTheLevelData) {
    LevelData pack;
    ASSERT_EQ(pack.parseXmlFile(WordPack().assets[WordPack().assets.size() - 2].bytes), "");
    struct Case {
        const char* what;
        int completeLevels;
        bool partialEntry;
        int category;
    };
    for (const Case c :
         {Case{"six full categories", 18, false, 7}, Case{"a short last category", 17, false, 7},
          Case{"a level that stopped the parse", 16, true, 7}, Case{"no levels", 0, false, 1}}) {
        SCOPED_TRACE(c.what);
        LevelData levels;
        for (int i = 0; i < c.completeLevels; ++i) {
            levels.wordsList.push_back("CAT,DOG");
            levels.gridSizeList.push_back("5");
            levels.wordsCountList.push_back("2");
            levels.difficultyList.push_back("EASY");
            levels.categoryList.push_back("c");
            levels.subcategoryList.push_back("s");
        }
        if (c.partialEntry) {
            levels.wordsList.push_back("HALF");
            levels.gridSizeList.push_back("5");
        }
        const int category = WordPacks::AppendCategory(levels, pack);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(levels.levelCount(), 3 * c.category);
        EXPECT_EQ(levels.wordsList.size(), levels.subcategoryList.size()) << "the lists stay parallel";
        for (int n = 1; n <= 3; ++n) {
            LevelEntry entry;
            ASSERT_EQ(levels.levelAt(n + 3 * (category - 1), entry), "");
            EXPECT_EQ(entry.questring, pack.wordsList[static_cast<size_t>(n - 1)]);
        }
    }
}

TEST(WordPackCheck, TheBuiltPackPassesAndBrokenPacksSayWhy) {
    engine::Harness h;     // the desktop services, for reading archives
    RegisterGameScenes();  // the pack builder the packs' scenes name
    engine::BundleSceneBuilders::Register("OtherBoard", [](engine::Scene&, const engine::BundleScene&) {});
    std::string error;
    auto built = engine::AssetBundle::Read(std::make_shared<const std::string>(BuiltPack()), error);
    ASSERT_NE(built, nullptr) << error;
    EXPECT_EQ(WordPacks::CheckPack(*built), "");
    EXPECT_EQ(built->name(), "sea");

    struct Case {
        const char* what;
        std::function<void(Bundle&)> change;
        const char* reason;
    };
    auto levelsOf = [](Bundle& b) -> std::string& {
        for (auto& a : b.assets)
            if (a.name == "levels") return a.bytes;
        throw std::logic_error("no levels");
    };
    const Case cases[] = {
        {"no pack scene", [](Bundle& b) { b.scenes[0]["builder"] = "OtherBoard"; },
         "does not name the builder WordPack"},
        {"a word without its voice", [](Bundle& b) { b.assets.erase(b.assets.begin() + 1); },
         "the word FROG has no spoken word"},
        {"two levels",
         [&](Bundle& b) {
             std::string& l = levelsOf(b);
             l.erase(l.rfind("  <level"), l.rfind("</Lexmora>") - l.rfind("  <level"));
         },
         "holds 2 levels, not 3"},
        {"a level word not in the table",
         [&](Bundle& b) {
             std::string& l = levelsOf(b);
             l.replace(l.find("FROG"), 4, "WORM");
         },
         "the word WORM of level 1 is not in its word table"},
        {"a word longer than its grid",
         [&](Bundle& b) {
             std::string& l = levelsOf(b);
             l.replace(l.find("gridSize=\"5\""), 12, "gridSize=\"3\"");
         },
         "is longer than its grid"},
        {"a pack picture that states 30000 x 30000",
         [](Bundle& b) {
             for (auto& a : b.assets)
                 if (a.name == b.scenes[0]["parameters"]["picture"]) a.bytes = PngOfStatedSize(30000, 30000);
         },
         "is refused: states 30000 × 30000, more than 2048 × 2048"},
        {"a word picture that states 65535 x 4",
         [](Bundle& b) { b.assets[2].bytes = PngOfStatedSize(65535, 4); },
         "the picture of the word DUCK is refused: states 65535 × 4"},
        {"a picture that is not in the pack",
         [](Bundle& b) { b.scenes[0]["parameters"]["picture"] = "Pictures/whale"; },
         "its picture \"Pictures/whale\" is no picture of it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bundle b = WordPack();
        c.change(b);
        auto bundle = engine::AssetBundle::Read(std::make_shared<const std::string>(b.Bytes()), error);
        ASSERT_NE(bundle, nullptr) << error;
        const std::string why = WordPacks::CheckPack(*bundle);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace

namespace {

// Opens the shop behind the gate (its list served) and installs "sea" with its button; returns its row.
engine::GameObject* installSeaFromTheShop(Game& game) {
    game.Open("categorySelectionCanvas");
    game.PassGuards();
    PassTheGate(game, true);
    EXPECT_EQ(game.Active(), "MoreWords");
    auto shops = game.h.GetEngine().FindObjectsOfType<WordShop>();
    if (shops.empty()) return nullptr;
    WordShop* shop = shops.front();
    if (!WaitFor(game, [&] { return !shop->Rows().empty(); })) return nullptr;
    engine::GameObject* row = game.h.Find("Pack_sea");
    if (!row) return nullptr;
    game.PassGuards();
    game.Tap(row->transform->Find("Get")->gameObject);
    EXPECT_TRUE(WaitFor(game, [&] { return TextOf(row, "Note")->text == WordShop::kReady; }));
    return row;
}

}  // namespace

// "Ready" on an installed pack opens its level choice; its boards list the pack's words, and a tap on one
// says it with the pack's voice.
TEST_F(WordPacksRoad, ReadyOpensThePackAndItsWordsAreSaidOnATap) {
    Game game(data.Options());
    PointAtServer();
    engine::GameObject* row = installSeaFromTheShop(game);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextOf(row, "Get/GetLabel")->text, "Ready");

    game.PassGuards();
    game.Tap(row->transform->Find("Get")->gameObject);
    game.Settle();
    ASSERT_EQ(game.Active(), "sea/Sea");
    EXPECT_EQ(GameManager::difficulty, 7);
    game.PassGuards();
    game.TapAndSettle("Level1");
    ASSERT_NE(GamePlay::Instance(), nullptr);
    game.h.StepSeconds(1.2);
    const std::string first = WordSearchGenerator::Instance()->questionArray.front();
    game.h.ClearSounds();
    game.Tap(GamePlay::Instance()->imageClue ? "PictureCard1" : "WordCard1");
    int spoken = 0;
    for (const auto& name : game.h.SoundNames())
        if (name.rfind("Bundles/sea/Words/", 0) == 0) ++spoken;
    EXPECT_EQ(spoken, 1) << "the tapped word " << first << " is said with the pack's voice";
}

// Offline, the shop still lists the packs installed in the data folder, ready to open.
TEST_F(WordPacksRoad, OfflineTheInstalledPacksAreListed) {
    {
        Game game(data.Options());
        PointAtServer();
        ASSERT_NE(installSeaFromTheShop(game), nullptr);
    }
    Game game(data.Options());
    ASSERT_EQ(BrelkPlugin::BrelkPluginConfig::Set("word_packs_list", "http://127.0.0.1:9/packs.json"), "");
    game.Open("MoreWords");
    auto* shop = game.h.GetEngine().FindObjectsOfType<WordShop>().front();
    ASSERT_TRUE(WaitFor(game, [&] { return shop->status->text == WordShop::kNoList; }));
    engine::GameObject* row = game.h.Find("Pack_sea");
    ASSERT_NE(row, nullptr) << "the installed pack is listed";
    EXPECT_EQ(TextOf(row, "Title")->text, "Sea");
    EXPECT_EQ(TextOf(row, "Note")->text, WordShop::kReady);
    EXPECT_EQ(TextOf(row, "Get/GetLabel")->text, "Ready");
    EXPECT_TRUE(game.h.Find("Retry")->ActiveSelf());
    game.h.Step();
    EXPECT_FALSE(row->GetComponent<engine::RectTransform>()->GetScreenRect().Overlaps(
        game.h.Find("Retry")->GetComponent<engine::RectTransform>()->GetScreenRect()))
        << "the row stands under the retry button";
    game.PassGuards();
    game.Tap(row->transform->Find("Get")->gameObject);
    game.Settle();
    EXPECT_EQ(game.Active(), "sea/Sea");
}

namespace {

// Taps the remove button of an installed pack's row and answers the gate (right or wrong); the question
// is then open when the answer was right.
void TapRemoveAndAnswer(Game& game, engine::GameObject* row, bool rightAnswer) {
    game.PassGuards();
    game.Tap(row->transform->Find("Remove")->gameObject);
    game.h.Step();
    AnswerTheGate(game, rightAnswer);
}

}  // namespace

// A grown-up removes an installed pack: the gate, then the question, and only "Remove" deletes its
// file; the row then offers the pack to get again.
TEST_F(WordPacksRoad, AnInstalledPackIsRemovedBehindTheGateAndAQuestion) {
    Game game(data.Options());
    PointAtServer();
    engine::GameObject* row = installSeaFromTheShop(game);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(fs::exists(Cached("sea")));
    ASSERT_TRUE(row->transform->Find("Remove")->gameObject->ActiveInHierarchy());

    TapRemoveAndAnswer(game, row, false);
    EXPECT_TRUE(Game::Dialogs().empty()) << "a wrong answer asks nothing";
    EXPECT_TRUE(fs::exists(Cached("sea")));
    EXPECT_NE(WordPacks::Instance()->Find("sea"), nullptr);

    TapRemoveAndAnswer(game, row, true);
    ASSERT_EQ(Game::Dialogs().size(), 1u);
    EXPECT_EQ(Game::Dialogs().back()->Title(), WordShop::kRemoveTitle);
    game.TapDialogButton(1);  // Keep
    EXPECT_TRUE(fs::exists(Cached("sea")));
    EXPECT_NE(WordPacks::Instance()->Find("sea"), nullptr);

    TapRemoveAndAnswer(game, row, true);
    game.TapDialogButton(0);  // Remove
    game.h.Step();
    EXPECT_FALSE(fs::exists(Cached("sea"))) << "the pack's file is gone";
    EXPECT_EQ(WordPacks::Instance()->Find("sea"), nullptr);
    EXPECT_TRUE(game.h.Log().Contains("WordPacks: removed the pack sea"));
    engine::GameObject* again = game.h.Find("Pack_sea");
    ASSERT_NE(again, nullptr) << "the server still offers it";
    EXPECT_EQ(TextOf(again, "Get/GetLabel")->text, "Get");
    EXPECT_FALSE(again->transform->Find("Remove")->gameObject->ActiveSelf());
}

// Only a pack installed from the packs' folder is removed: a name that leads out of the folder, or
// a file there that is no installed pack, removes nothing.
TEST_F(WordPacksRoad, ARemovalNeverReachesOutsideThePacksFolder) {
    Game game(data.Options());
    PointAtServer();
    ASSERT_NE(installSeaFromTheShop(game), nullptr);
    const fs::path root = engine::Application::PersistentDataPath();
    std::ofstream(root / "keep.txt") << "a file of the data folder";
    std::ofstream(Cached("stray")) << "not a pack";
    for (const std::string name : {"../keep.txt", "sea/../../keep.txt", "../DownloadedAssetBundles/sea", "stray",
                                   "", ".", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WordPacks::Instance()->Remove(name));
    }
    EXPECT_TRUE(fs::exists(root / "keep.txt"));
    EXPECT_TRUE(fs::exists(Cached("stray")));
    EXPECT_TRUE(fs::exists(Cached("sea")));
    EXPECT_TRUE(WordPacks::Instance()->Remove("sea"));
    EXPECT_FALSE(fs::exists(Cached("sea")));
    EXPECT_FALSE(WordPacks::Instance()->Remove("sea")) << "once gone, it is no installed pack";
}

// A pack is checked once when it is installed (on the worker, as it is read) and once each time it is
// read from the data folder at a start; the check is not repeated when it is adopted.
TEST_F(WordPacksRoad, APackIsCheckedOncePerRead) {
    std::atomic<int> checks{0};
    const auto saved = WordPacks::packCheck;
    WordPacks::packCheck = [&](const engine::AssetBundle& bundle) {
        ++checks;
        return WordPacks::CheckPack(bundle);
    };
    {
        Game game(data.Options());
        PointAtServer();
        ASSERT_NE(installSeaFromTheShop(game), nullptr);
        EXPECT_EQ(checks.load(), 1) << "installed";
    }
    {
        Game game(data.Options());
        ASSERT_TRUE(WaitFor(game, [] { return !WordPacks::Instance()->Loading(); }));
        EXPECT_NE(WordPacks::Instance()->Find("sea"), nullptr);
        EXPECT_EQ(checks.load(), 2) << "read again at the next start";
    }
    WordPacks::packCheck = saved;
}

// The shop's rows on a landscape screen: two columns, each row a finger's size and clear of the others
// and of the banner's strip; turned upright while open, the same rows stand in one column.
TEST_F(WordPacksRoad, TheShopsRowsStandInTwoColumnsInLandscapeAndOneUpright) {
    std::string packs;
    for (const char* name : {"sea", "farm", "space", "music"})
        packs += std::string(packs.empty() ? "" : ",") + R"({"bytes": 1000, "language": "en", "name": ")" + name +
                 R"(", "title": ")" + name + R"(", "words": 10})";
    server.Serve("/packs/packs.json", R"({"format": 1, "packs": [)" + packs + "]}");
    engine::HarnessOptions options = data.Options();
    options.drawingFonts = true;
    Game game(options);
    game.h.Backend().SetScreenSize({1920, 1080});
    PointAtServer();
    game.Open("MoreWords");
    auto* shop = game.h.GetEngine().FindObjectsOfType<WordShop>().front();
    ASSERT_TRUE(WaitFor(game, [&] { return shop->Rows().size() == 4; }));
    game.h.Step(2);

    auto rectOf = [&](const char* name) {
        return game.h.Find(name)->GetComponent<engine::RectTransform>()->GetScreenRect();
    };
    for (engine::Vector2Int screen : {engine::Vector2Int{1920, 1080}, engine::Vector2Int{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        game.h.Backend().SetScreenSize(screen);
        game.h.Step(2);
        const bool wide = screen.x > screen.y;
        const engine::Rect sea = rectOf("Pack_sea"), farm = rectOf("Pack_farm"), space = rectOf("Pack_space");
        // Side by side in landscape, one under the other upright.
        if (wide) {
            EXPECT_NEAR(farm.y, sea.y, 0.5f);
            EXPECT_GT(farm.x, sea.xMax());
            EXPECT_LT(space.yMax(), sea.y);
        } else {
            EXPECT_NEAR(farm.x, sea.x, 0.5f);
            EXPECT_LT(farm.yMax(), sea.y);
        }
        // The lowest row stays above the banner's strip at the bottom.
        EXPECT_GE(rectOf("Pack_music").y, BrelkPlugin::Ads::AdService::kBannerHeight);
        const auto problems = testsupport::CheckShape(game.h);
        EXPECT_TRUE(problems.empty()) << testsupport::Describe(problems);
    }
}
