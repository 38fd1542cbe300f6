// Every screen in French and in Spanish: no text the localization table has in that language is left in
// English, the board lists are the language's words as written, and the little ones' list shows each
// word's picture. A table over the screens (every mode's boards among them) and the two languages.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "RoadTestSupport.h"
#include "appflow/ModeTable.h"
#include "common/ImageScriptable.h"
#include "common/WordBook.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/makeyourown/Generator.h"
#include "plugin/localization/LocalizationData.h"
#include "puzzle/GamePlay.h"
#include "puzzle/HolderCard.h"

namespace {

using BrelkPlugin::Localization::CSV::LocalizationData;
using road_test::Game;

struct Language {
    const char* name;
    WordLanguage words;
    std::vector<std::string> typed;  // the make-your-own board's words
};

const Language kLanguages[] = {
    {"French", WordLanguage::French, {"No\xC3\xABl", "sapin", "\xC5\x93uf"}},      // Noël, sapin, œuf
    {"Spanish", WordLanguage::Spanish, {"pi\xC3\xB1" "a", "ni\xC3\xB1o", "sol"}},  // piña, niño, sol
};

void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }

// The table's texts by id in one language.
std::map<std::string, std::string> TextsIn(const std::string& language) {
    auto table = engine::Resources::LoadText("localization");
    EXPECT_TRUE(table.has_value());
    if (!table) return {};
    LocalizationData data(LocalizationData::Split(table->text, '\n'), language);
    std::map<std::string, std::string> texts;
    for (const auto& [id, value] : data.data().at("Text"))
        if (auto* text = std::get_if<std::string>(&value)) texts[id] = *text;
    return texts;
}

// A text without its rich-text tags ("<b>Hello</b>" -> "Hello").
std::string Plain(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char ch : text) {
        if (ch == '<') inTag = true;
        else if (ch == '>') inTag = false;
        else if (!inTag) out += ch;
    }
    return out;
}

class ScreenLanguage : public ::testing::TestWithParam<Language> {
protected:
    void TearDown() override {
        Generator::finalUserInputs.clear();
        BrelkPlugin::Localization::SystemLanguage::SetOverride("English");
    }
};

TEST_P(ScreenLanguage, EveryScreenShowsItsTextsAndWordsInTheLanguage) {
    const Language& language = GetParam();
    std::map<std::string, std::string> english, translated;
    {
        Game game;  // the resources' folder is set while a game runs
        english = TextsIn("English");
        translated = TextsIn(language.name);
    }
    // An English text whose entry says something else in the language: left untranslated on the screen.
    std::map<std::string, std::string> untranslated;
    for (const auto& [id, text] : english)
        if (auto it = translated.find(id); it != translated.end() && it->second != text) untranslated[text] = id;
    ASSERT_GT(untranslated.size(), 40u);

    const std::set<std::string> skipped = {"SplashScene", "Gallery"};
    int screens = 0, boards = 0, words = 0, pictured = 0;
    for (const std::string& scene : engine::SceneManager::RegisteredScenes()) {
        if (skipped.count(scene)) continue;
        SCOPED_TRACE(scene);
        Game game;
        BrelkPlugin::Localization::SystemLanguage::SetOverride(language.name);
        Generator::finalUserInputs = language.typed;
        GameManager::levelNumber = 1;
        GameManager::difficulty = 1;
        game.Open(scene);
        game.h.StepSeconds(1.5);
        ++screens;
        for (engine::Text* text : game.h.GetEngine().FindObjectsOfType<engine::Text>()) {
            auto it = untranslated.find(Plain(text->text));
            EXPECT_TRUE(it == untranslated.end())
                << '"' << text->text << "\" (" << text->gameObject->name << ") is in English; the table's \""
                << (it == untranslated.end() ? "" : it->second) << "\" has it in " << language.name;
        }
        GamePlay* board = ModeTable::IsGameScreen(scene) ? GamePlay::Instance() : nullptr;
        if (!board) continue;
        ++boards;
        const WordBook& book = WordBook::Of(language.words);
        for (auto& label : board->wordsHolderList) {
            if (!label || label->text.empty()) continue;
            ++words;
            const std::string& tiles = label->gameObject->name;
            if (const WordBook::Word* w = book.ByTiles(tiles))
                EXPECT_EQ(label->text, w->written) << tiles;
            else
                EXPECT_EQ(scene, "GeneratorGamePlay") << tiles << " is no word of the language's table";
        }
        for (HolderCard* card : game.h.GetEngine().FindObjectsOfType<HolderCard>()) {
            engine::Image* small = card->smallPicture.Get();
            const std::string word = card->Word();
            if (!small || word.empty() || !book.ByTiles(word)) continue;
            ++pictured;
            EXPECT_EQ(small->sprite, "Pictures/" + ImageScriptable::ToLower(WordBook::PictureWord(word)))
                << word << " has not its picture on the list";
        }
    }
    EXPECT_GT(screens, 20);
    EXPECT_GE(boards, 7);  // the little ones', big kids', three picture clues', zigzag, make-your-own
    EXPECT_GT(words, 10);
    EXPECT_GT(pictured, 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLanguage, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
