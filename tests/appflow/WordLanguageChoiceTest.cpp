// The game's language, of the words and of the screen texts: the system's at the first start, the
// settings panel's choice after that, kept across a restart; the open screen and the boards follow it.
#include <gtest/gtest.h>

#include "RoadTestSupport.h"
#include "appflow/SettingButtonHandler.h"
#include "common/WordBook.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "modes/wordsearch/WordSearchGenerator.h"
#include "plugin/localization/SystemLanguage.h"

namespace {

using road_test::Game;

std::string shown(Game& game, const char* name) { return game.h.FindComponent<engine::Text>(name)->text; }

TEST(WordLanguage, FirstStartTakesTheSystemLanguageForTheWordsAndTheTexts) {
    const struct {
        const char* system;
        WordLanguage words;
        const char* code;
        const char* tagline;
    } cases[] = {{"French", WordLanguage::French, "FR", "Trouve les mots cach\xC3\xA9s !"},
                 {"Spanish", WordLanguage::Spanish, "ES", "\xC2\xA1" "Encuentra las palabras escondidas!"},
                 {"German", WordLanguage::English, "EN", "Find the hidden words!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        Game game;
        BrelkPlugin::Localization::SystemLanguage::SetOverride(c.system);
        game.Open("HomeScene");
        EXPECT_EQ(WordBook::Current(), c.words);
        EXPECT_EQ(shown(game, "LanguageCode"), c.code);
        EXPECT_EQ(shown(game, "Tagline"), c.tagline);
    }
    BrelkPlugin::Localization::SystemLanguage::SetOverride("English");
}

// The words of a board of the little ones' animals (button 1) are all of the language's table.
void expectBoardIn(Game& game, WordLanguage language) {
    GameManager::levelNumber = 1;
    game.Open("BigKids");
    game.h.StepSeconds(1.2);
    WordSearchGenerator* generator = WordSearchGenerator::Instance();
    ASSERT_NE(generator, nullptr);
    ASSERT_FALSE(generator->questionArray.empty());
    for (const std::string& word : generator->questionArray)
        EXPECT_NE(WordBook::Of(language).ByTiles(word), nullptr) << word << " is not of the chosen language";
}

TEST(WordLanguage, ThePanelsChoiceRelabelsTheOpenScreenAndHoldsForTheBoardsAndAfterARestart) {
    road_test::DataFolder data;
    {
        Game game(data.Options());  // the system says English
        game.Open("HomeScene");
        EXPECT_EQ(shown(game, "LanguageLabel"), "English");
        EXPECT_EQ(shown(game, "Tagline"), "Find the hidden words!");
        game.Tap("SettingsOff");
        game.Tap("Language");
        // The home screen's texts change at once, without another screen.
        EXPECT_EQ(shown(game, "LanguageLabel"), "Fran\xC3\xA7" "ais");
        EXPECT_EQ(shown(game, "Tagline"), "Trouve les mots cach\xC3\xA9s !");
        EXPECT_EQ(shown(game, "PlayLabel"), "Jouer");
        EXPECT_EQ(shown(game, "StickerBookLabel"), "Autocollants");
        EXPECT_EQ(shown(game, "NoAdvertsLabel"), "Sans publicit\xC3\xA9");
        EXPECT_TRUE(game.h.Log().Contains("the game is in French"));
        game.Tap("SettingsOn");
        game.h.Step();
        expectBoardIn(game, WordLanguage::French);
    }
    {
        Game game(data.Options());  // the system still says English
        game.Open("HomeScene");
        EXPECT_EQ(WordBook::Current(), WordLanguage::French);
        EXPECT_EQ(shown(game, "LanguageCode"), "FR");
        EXPECT_EQ(shown(game, "Tagline"), "Trouve les mots cach\xC3\xA9s !");
        expectBoardIn(game, WordLanguage::French);
        game.Open("categorySelectionCanvas");
        EXPECT_EQ(shown(game, "Title"), "Choisis un jeu");
    }
    {
        Game game(data.Options());
        game.Open("HomeScene");
        game.Tap("SettingsOff");
        game.Tap("Language");
        EXPECT_EQ(shown(game, "LanguageCode"), "ES");
        EXPECT_EQ(shown(game, "PlayLabel"), "Jugar");
        game.Tap("Language");  // from Spanish round to English
        EXPECT_EQ(WordBook::Current(), WordLanguage::English);
        EXPECT_EQ(shown(game, "Tagline"), "Find the hidden words!");
        EXPECT_EQ(shown(game, "PlayLabel"), "Play");
    }
}

// A stored language no version writes (a damaged store, an edit by hand) gives way to the system's
// language, with a line in the log, and is not kept.
TEST(WordLanguage, ADamagedStoredLanguageFallsBackToTheSystemLanguage) {
    for (const std::string damaged : {std::string("klingon"), std::string(), std::string("f\xFFr")}) {
        SCOPED_TRACE(damaged);
        road_test::DataFolder data;
        {
            Game game(data.Options());
            engine::PlayerPrefs::SetString("WordLanguage", damaged);
            engine::PlayerPrefs::Save();
        }
        Game game(data.Options());
        BrelkPlugin::Localization::SystemLanguage::SetOverride("Spanish");
        game.Open("HomeScene");
        EXPECT_EQ(WordBook::Current(), WordLanguage::Spanish);
        EXPECT_EQ(shown(game, "LanguageCode"), "ES");
        EXPECT_EQ(shown(game, "PlayLabel"), "Jugar");
        EXPECT_TRUE(game.h.Log().Contains("is none of en, fr, es; the game takes Spanish, the system's language"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("WordLanguage"));
    }
    BrelkPlugin::Localization::SystemLanguage::SetOverride("English");
}

}  // namespace
