// Small letters for early readers: with "abc" chosen the tiles, the word list and the picture pop-up show
// small letters (accents kept, Ñ as ñ), and a word drawn on the board is taken exactly as with capitals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/LetterCase.h"
#include "common/WordBook.h"
#include "engine/ui/Text.h"
#include "modes/makeyourown/Generator.h"
#include "puzzle/PuzzleScreenTestSupport.h"

using puzzle_test::PuzzleScreen;
using ::testing::Contains;
using ::testing::Not;

namespace {

class LetterCaseBoard : public PuzzleScreen {
protected:
    void TearDown() override { Generator::finalUserInputs.clear(); }
};

bool hasCapital(const std::string& text) {
    for (char ch : text)
        if (ch >= 'A' && ch <= 'Z') return true;
    return text.find("\xC3\x91") != std::string::npos;  // Ñ
}

}  // namespace

TEST_F(LetterCaseBoard, SmallLettersOnTheTilesTheListAndThePopupAndTheWordIsStillTaken) {
    const std::string pina = "PI" + std::string(1, WordLetters::kEnye) + "A";
    const struct {
        const char* name;
        WordLanguage language;
        std::vector<std::string> typed;  // the make-your-own words, or none for a level
        const char* scene;
        std::string word;         // a word of the board (tile letters), "" for the first one
        std::string wordTiles;    // what its tiles show
        std::string wordListed;   // and the list
    } cases[] = {
        {"English little ones", WordLanguage::English, {}, "Kids", "", "", ""},
        {"Spanish, with an Ñ", WordLanguage::Spanish, {"pi\xC3\xB1" "a", "sol", "luna"}, "GeneratorGamePlay", pina,
         "pi\xC3\xB1" "a", "pi\xC3\xB1" "a"},
        {"French, with accents", WordLanguage::French, {"\xC3\xA9l\xC3\xA9phant", "sapin", "lune"},
         "GeneratorGamePlay", "ELEPHANT", "elephant", "\xC3\xA9l\xC3\xA9phant"},  // éléphant
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WordBook::Choose(c.language);
        LetterCase::Choose(true);
        Generator::finalUserInputs = c.typed;
        Open(c.scene, 1);
        const std::string word = c.word.empty() ? remaining().front() : c.word;
        ASSERT_THAT(remaining(), Contains(word));

        const std::string letters = generator()->Layout().letters;
        for (size_t k = 0; k < letters.size(); ++k) {
            const std::string shown = GamePlay::LetterLabel(tile(static_cast<int>(k)))->text;
            EXPECT_EQ(shown, WordLetters::Lower(WordLetters::TileText(letters[k]))) << "tile " << k;
            EXPECT_FALSE(hasCapital(shown)) << "tile " << k << " shows " << shown;
        }
        for (const auto& label : gamePlay()->wordsHolderList)
            if (label) EXPECT_FALSE(hasCapital(label->text)) << label->text;
        if (!c.wordTiles.empty()) {
            EXPECT_EQ(tileTexts(word), c.wordTiles);
            EXPECT_EQ(listed(word), c.wordListed);
        } else {
            EXPECT_EQ(listed(word), WordLetters::Lower(word));
        }

        dragWord(word);
        EXPECT_THAT(remaining(), Not(Contains(word))) << "the word drawn in small letters is taken";
        if (gamePlay()->IsKidsScene) {
            ASSERT_NE(gamePlay()->displayWord.Get(), nullptr);
            EXPECT_TRUE(gamePlay()->PopupCanvas->ActiveSelf());
            EXPECT_EQ(gamePlay()->displayWord->text, WordLetters::Lower(word)) << "the pop-up's word";
        }
        // A line through letters that make no word is still refused.
        if (gamePlay()->PopupCanvas) h.StepUntil([&] { return !gamePlay()->PopupCanvas->ActiveSelf(); });
        const auto& p = placed(remaining().front());
        h.ClearSounds();
        dragCells(p.startCell, p.startCell);
        EXPECT_EQ(h.SoundCount("Sounds/wrong"), 1);
        LetterCase::Choose(false);
    }
}

TEST_F(LetterCaseBoard, CapitalsByDefault) {
    Open("Kids", 1);
    const std::string word = remaining().front();
    EXPECT_EQ(listed(word), word);
    EXPECT_EQ(GamePlay::LetterLabel(tile(placed(word).startCell))->text, std::string(1, word[0]));
    dragWord(word);
    EXPECT_EQ(gamePlay()->displayWord->text, word);
}
