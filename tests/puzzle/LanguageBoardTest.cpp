// Boards in French and Spanish, played through pointer events: tiles show the folded letters, the list
// shows the word as written, Ñ is a tile of its own in Spanish, and typed accents are folded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "common/WordBook.h"
#include "common/ImageScriptable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "modes/makeyourown/Generator.h"
#include "puzzle/PuzzleScreenTestSupport.h"

using puzzle_test::PuzzleScreen;
using ::testing::Contains;
using ::testing::Not;

namespace {

class LanguageBoard : public PuzzleScreen {
protected:
    void TearDown() override { Generator::finalUserInputs.clear(); }
};

}  // namespace

TEST_F(LanguageBoard, FrenchBoardFoldsTheAccentsOnTheTilesAndKeepsThemInTheList) {
    WordBook::Choose(WordLanguage::French);
    // Animals, button 3: ÉLÉPHANT is one of the ten words of the pool, six of them on a board.
    bool seen = false;
    for (int attempt = 0; attempt < 8 && !seen; ++attempt) {
        Open("BigKids", 3);
        const auto words = remaining();
        seen = std::find(words.begin(), words.end(), "ELEPHANT") != words.end();
    }
    ASSERT_TRUE(seen) << "no board of eight drew ELEPHANT";
    EXPECT_EQ(tileTexts("ELEPHANT"), "ELEPHANT");
    EXPECT_EQ(listed("ELEPHANT"), "\xC3\xA9l\xC3\xA9phant");  // éléphant
    for (char ch : generator()->Layout().letters) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << int(ch);
    dragWord("ELEPHANT");
    EXPECT_THAT(remaining(), Not(Contains("ELEPHANT")));
}

TEST_F(LanguageBoard, SpanishBoardHasAnEnyeTileAndTakesTheWordDrawnThroughIt) {
    WordBook::Choose(WordLanguage::Spanish);
    Generator::finalUserInputs = {"pi\xC3\xB1" "a", "sol", "luna"};  // piña
    Open("GeneratorGamePlay");
    const std::string pina = "PI" + std::string(1, WordLetters::kEnye) + "A";
    ASSERT_THAT(remaining(), Contains(pina));
    EXPECT_EQ(tileTexts(pina), "PI\xC3\x91" "A");  // the third tile shows Ñ
    EXPECT_EQ(listed(pina), "pi\xC3\xB1" "a");
    dragWord(pina);
    EXPECT_THAT(remaining(), Not(Contains(pina)));
    EXPECT_TRUE(GamePlay::LetterLabel(tile(placed(pina).cell(2)))->strikethrough ||
                GamePlay::LetterLabel(tile(placed(pina).cell(2)))->color == engine::Color::White())
        << "the Ñ tile is shown found";
}

TEST_F(LanguageBoard, TypedAccentsAreFoldedOnTheBoard) {
    WordBook::Choose(WordLanguage::French);
    Generator::finalUserInputs = {"No\xC3\xABl", "sapin", "\xC5\x93uf"};  // Noël, sapin, œuf
    Open("GeneratorGamePlay");
    EXPECT_THAT(remaining(), Contains("NOEL"));
    EXPECT_THAT(remaining(), Contains("OEUF"));
    EXPECT_EQ(tileTexts("NOEL"), "NOEL");
    dragWord("NOEL");
    EXPECT_THAT(remaining(), Not(Contains("NOEL")));
}

// The sticker of a word found in French is its picture's: the sticker book is kept across languages.
TEST_F(LanguageBoard, AWordFoundInFrenchEarnsThePicturesName) {
    EXPECT_EQ((WordBook::Choose(WordLanguage::French), WordBook::PictureWord("CHAT")), "CAT");
    EXPECT_EQ(WordBook::PictureWord("ELEPHANT"), "ELEPHANT");
    WordBook::Choose(WordLanguage::Spanish);
    EXPECT_EQ(WordBook::PictureWord("PIE"), "FOOT");  // Spanish "pie" is the foot, not the English pie
    EXPECT_EQ(WordBook::VoiceOf("FOOT"), "Words/es/foot");
    WordBook::Choose(WordLanguage::English);
    EXPECT_EQ(WordBook::PictureWord("PIE"), "PIE");
}

// On a picture board in French the pictures are the words' own and a found word is said in French.
TEST_F(LanguageBoard, FrenchPictureBoardShowsThePicturesAndSaysTheFrenchWord) {
    WordBook::Choose(WordLanguage::French);
    Open("ImageClueEasy", 1);
    const std::string word = remaining().front();
    const std::string picture = WordBook::PictureWord(word);
    ASSERT_NE(picture, word) << "no French animal of button 1 is spelt as in English";
    auto* holder = gamePlay()->FindHolder(word);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<engine::Image>()->sprite, "Pictures/" + ImageScriptable::ToLower(picture));
    h.ClearSounds();
    dragWord(word);
    h.StepSeconds(0.5);
    EXPECT_THAT(h.SoundNames(), Contains("Words/fr/" + ImageScriptable::ToLower(picture)));
}
