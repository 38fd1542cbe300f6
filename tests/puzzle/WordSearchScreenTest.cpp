// The main road of a word-search screen ("BigKids"), driven through pointer events on the headless
// backend: press, drag and release; right and wrong answers; the victory sequence and the fresh puzzle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "modes/makeyourown/Generator.h"
#include "engine/Graphics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "plugin/ui/UIManager.h"
#include "puzzle/BoardLines.h"
#include "puzzle/FadingTrace.h"
#include "puzzle/PuzzleScreenTestSupport.h"
#include "modes/wordsearch/drawLine.h"
#include "puzzle/WordSearchScreen.h"

using puzzle_test::PuzzleScreen;
using ::testing::Contains;
using ::testing::Not;

namespace {

engine::LineRenderer* onlyLine(engine::Harness& h) {
    auto lines = h.GetEngine().FindObjectsOfType<engine::LineRenderer>();
    std::vector<engine::LineRenderer*> drawn;
    for (auto* l : lines)
        if (l->gameObject->name == "Line") drawn.push_back(l);
    return drawn.size() == 1 ? drawn[0] : nullptr;
}

}  // namespace

TEST_F(PuzzleScreen, FindingAWordStrikesItOutAndKeepsItsLine) {
    Open("BigKids", 3);
    const std::string word = remaining().front();
    const size_t before = remaining().size();
    h.ClearSounds();
    dragWord(word);

    EXPECT_THAT(remaining(), Not(Contains(word)));
    EXPECT_EQ(remaining().size(), before - 1);
    EXPECT_EQ(gamePlay()->hintBlocksList.size(), before - 1);
    EXPECT_EQ(h.SoundNames(), (std::vector<std::string>{"Sounds/jigsawPiecePick", "Sounds/jigsawPieceDrop", "Sounds/right"}));
    auto* label = gamePlay()->FindHolder(word)->GetComponent<engine::Text>();
    EXPECT_TRUE(label->strikethrough);
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);

    // The line stays, from the first letter's centre to the last one's, as the word's band: a colour of the
    // palette, opaque, under the letters, which turn white on it; the other letters keep their ink.
    engine::LineRenderer* line = onlyLine(h);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positionCount, 2);
    EXPECT_EQ(line->GetPosition(0), centreOf(placed(word).startCell));
    EXPECT_EQ(line->GetPosition(1), centreOf(placed(word).endCell()));
    EXPECT_FLOAT_EQ(line->startColor.a, 1.f);
    EXPECT_THAT(gamePlay()->GetComponent<drawLine>()->colors, Contains(line->startColor));
    EXPECT_EQ(gamePlay()->GetComponent<drawLine>()->linesList.size(), 1u);
    const auto cells = BoardLines::CellsAlong(G(), placed(word).startCell, placed(word).endCell());
    for (int cell = 0; cell < G() * G(); ++cell) {
        const bool inWord = std::find(cells.begin(), cells.end(), cell) != cells.end();
        EXPECT_EQ(GamePlay::LetterLabel(tile(cell))->color == engine::Color::White(), inWord)
            << "cell " << cell;
    }
    engine::DrawList list;
    engine::BuildDrawList(list);
    size_t band = list.commands.size(), firstLetter = list.commands.size();
    for (size_t i = 0; i < list.commands.size(); ++i) {
        if (list.commands[i].kind == engine::DrawCommand::Kind::Line && band == list.commands.size())
            band = i;
        if (list.commands[i].kind == engine::DrawCommand::Kind::Text && firstLetter == list.commands.size())
            firstLetter = i;
    }
    EXPECT_LT(band, firstLetter) << "the band is drawn before (under) the letters";
}

// A found word whose holder cannot be found (renamed here) is still taken, so the board can be finished.
TEST_F(PuzzleScreen, FoundWordWithoutItsHolderIsStillTaken) {
    Open("BigKids", 3);
    const std::string word = remaining().front();
    gamePlay()->FindHolder(word)->name = "Elsewhere";
    h.ClearSounds();
    dragWord(word);
    ASSERT_THAT(remaining(), Not(Contains(word)));
    EXPECT_EQ(h.SoundCount("Sounds/right"), 1);
    EXPECT_TRUE(h.Log().Contains("no holder shows the word \"" + word + "\""));
    findAll();
    h.StepSeconds(1.6);
    EXPECT_EQ(h.SoundCount("Sounds/victory"), 1);
}

TEST_F(PuzzleScreen, WrongLinesAreTakenBackAndTheMascotShakes) {
    // The answer's trace is a developer's: it is written at the debug level.
    engine::Debug::SetDebugLevel(true);
    struct DebugOff {
        ~DebugOff() { engine::Debug::SetDebugLevel(false); }
    } debugOff;
    Open("BigKids", 3);
    const auto words = remaining();
    const auto& p = placed(words.front());

    struct Case {
        const char* what;
        int from, to;
    };
    const bool palindrome = std::string(p.word.rbegin(), p.word.rend()) == p.word;
    std::vector<Case> cases{{"one tile", p.startCell, p.startCell}};
    if (!palindrome) cases.push_back({"a word dragged from its last letter", p.endCell(), p.startCell});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.ClearSounds();
        dragCells(c.from, c.to);
        EXPECT_EQ(remaining(), words);
        EXPECT_EQ(h.SoundCount("Sounds/wrong"), 1);
        EXPECT_EQ(h.SoundCount("Sounds/right"), 0);
        EXPECT_EQ(gamePlay()->CharacterAnim->CurrentTrigger(), "wrong");
        EXPECT_TRUE(h.Log().Contains("Wrong Ans"));
        // The wrong line turns grey and fades away, swaying a little, then it is gone.
        engine::LineRenderer* line = onlyLine(h);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(line->GetComponent<FadingTrace>(), nullptr) << "a wrong line fades";
        const float alpha = line->startColor.a;
        h.StepSeconds(0.25);
        ASSERT_NE(onlyLine(h), nullptr);
        EXPECT_LT(onlyLine(h)->startColor.a, alpha);
        h.StepSeconds(0.4);
        EXPECT_EQ(onlyLine(h), nullptr) << "a wrong line is taken off the board";
    }

    // The next drag draws a line of its own.
    dragWord(words.front());
    ASSERT_NE(onlyLine(h), nullptr);
    EXPECT_EQ(onlyLine(h)->GetComponent<FadingTrace>(), nullptr);
    EXPECT_EQ(onlyLine(h)->positionCount, 2);
}

TEST_F(PuzzleScreen, DragOffTheEightRaysKeepsTheLastTileOnARay) {
    engine::Debug::SetDebugLevel(true);
    struct DebugOff {
        ~DebugOff() { engine::Debug::SetDebugLevel(false); }
    } debugOff;
    Open("BigKids", 3);
    ASSERT_EQ(G(), 8);
    // From the top-left corner along the top row to column 3, then straight to row 1 column 5, which
    // lies on none of the corner's rays.
    const std::string letters = generator()->Letters();
    h.PressWorld(centreOf(0));
    h.DragWorld(centreOf(3), 0, 1);
    h.DragWorld(centreOf(1 * 8 + 5), 0, 1);
    EXPECT_EQ(gamePlay()->GetComponent<drawLine>()->endObject.Get(), tile(3));
    EXPECT_TRUE(h.Log().Contains("Index = 0"));
    h.Log().Clear();
    h.ReleaseWorld(centreOf(1 * 8 + 5));
    EXPECT_TRUE(h.Log().Contains("word = " + letters.substr(0, 4))) << letters.substr(0, 4);
}

TEST_F(PuzzleScreen, PressOffTheBoardStartsNothingEvenWhenTheFingerMovesOntoATile) {
    Open("BigKids", 3);
    const auto words = remaining();
    h.ClearSounds();
    h.Press({540, 100});  // below the board, on the word list
    h.DragWorld(centreOf(placed(words.front()).startCell), 0, 4);
    h.DragWorld(centreOf(placed(words.front()).endCell()), 0, 4);
    h.ReleaseWorld(centreOf(placed(words.front()).endCell()));
    EXPECT_EQ(remaining(), words);
    EXPECT_TRUE(h.SoundNames().empty());
}

TEST_F(PuzzleScreen, LastWordPlaysTheVictoryAndBuildsAFreshPuzzleOfTheSameLevel) {
    Open("BigKids", 3);
    GamePlay* first = gamePlay();
    const int firstId = first->GetInstanceID();
    const std::string pool = WordSearchGenerator::questring;
    while (remaining().size() > 1) dragWord(remaining().front());
    h.ClearSounds();
    dragWord(remaining().front());
    ASSERT_TRUE(remaining().empty());
    EXPECT_EQ(h.SoundCount("Sounds/right"), 1);

    h.StepSeconds(1.5);
    EXPECT_EQ(h.SoundCount("Sounds/victory"), 0) << "the victory waits 1.55 s";
    ASSERT_NE(first->wellDone, nullptr);
    EXPECT_FALSE(first->wellDone->ActiveInHierarchy());
    h.StepSeconds(0.1);
    EXPECT_EQ(h.SoundCount("Sounds/victory"), 1);
    EXPECT_EQ(h.SoundCount("Sounds/goodjob"), 1);
    EXPECT_EQ(first->CharacterAnim->CurrentTrigger(), "dance");
    EXPECT_TRUE(first->particles->ActiveSelf());
    // The victory says so, big.
    EXPECT_TRUE(first->wellDone->ActiveInHierarchy());
    auto* wellDone = first->wellDone->GetComponentInChildren<engine::Text>();
    ASSERT_NE(wellDone, nullptr);
    EXPECT_EQ(wellDone->text, "Well done!");
    EXPECT_GE(wellDone->fontSize, 120);

    h.StepSeconds(2.7);
    EXPECT_FALSE(overlayShown());
    h.StepSeconds(0.1);
    EXPECT_TRUE(overlayShown()) << "the overlay covers the screen 2.8 s after the victory sound";
    EXPECT_EQ(h.SoundCount("Sounds/transitionFirstPart"), 1);
    EXPECT_TRUE(tile(0) != nullptr);
    h.StepSeconds(0.8);
    EXPECT_EQ(tile(0), nullptr) << "the tiles go 0.8 s later";
    EXPECT_TRUE(first->wordsHolderList[0]->text.empty());

    h.StepSeconds(0.5);
    ASSERT_NE(gamePlay(), nullptr);
    EXPECT_NE(gamePlay()->GetInstanceID(), firstId) << "the screen is loaded again";
    EXPECT_EQ(GameManager::levelNumber, 3);
    h.StepSeconds(1.2);
    EXPECT_FALSE(overlayShown());
    ASSERT_TRUE(generator()->Built());
    EXPECT_EQ(WordSearchGenerator::questring, pool);
    EXPECT_EQ(remaining().size(), 6u);
}

TEST_F(PuzzleScreen, NewPuzzleButtonCoversTheScreenAndLoadsItAgain) {
    Open("BigKids", 2);
    const int firstId = gamePlay()->GetInstanceID();
    h.ClearSounds();
    tap("NewPuzzleButton");
    EXPECT_EQ(h.SoundCount("Sounds/play"), 1);
    EXPECT_TRUE(overlayShown());
    h.StepSeconds(1.4);
    EXPECT_EQ(gamePlay()->GetInstanceID(), firstId);
    h.StepSeconds(0.2);
    EXPECT_NE(gamePlay()->GetInstanceID(), firstId);
    h.StepSeconds(1.2);
    EXPECT_FALSE(overlayShown()) << "the new screen's generator uncovers it";
    EXPECT_TRUE(generator()->Built());
}

TEST_F(PuzzleScreen, ScreenLaysOutTheBoardListsTheWordsAndPairsFirstLetterTiles) {
    Open("BigKids", 3);
    ASSERT_EQ(WordSearchGenerator::blockArr.size(), 64u);
    EXPECT_EQ(tile(0)->name, "w1");
    EXPECT_EQ(tile(63)->name, "w64");
    // Tiles are large enough for a child's finger: an 8 x 8 board of 1040 units gives 130-unit cells.
    auto* rect = tile(0)->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->GetWorldRect().width, 130, 0.5);
    EXPECT_NEAR(centreOf(1).x - centreOf(0).x, 130, 0.01);
    EXPECT_NEAR(centreOf(0).y - centreOf(8).y, 130, 0.01);

    const auto words = remaining();
    ASSERT_EQ(words.size(), 6u);
    for (size_t k = 0; k < words.size(); ++k) {
        EXPECT_EQ(gamePlay()->wordsHolderList[k]->text, words[k]);
        EXPECT_EQ(gamePlay()->wordsHolderList[k]->gameObject->name, words[k]);
        EXPECT_EQ(gamePlay()->hintBlocksList[k].Get(), tile(placed(words[k]).startCell)) << words[k];
    }
    for (size_t k = words.size(); k < gamePlay()->wordsHolderList.size(); ++k)
        EXPECT_TRUE(gamePlay()->wordsHolderList[k]->text.empty());
    // The letters shown are the puzzle's.
    EXPECT_EQ(generator()->Letters(), generator()->Layout().letters);
}

// The starts are counted; the fifth start asks nothing itself: the question waits for the break after
// its victory.
TEST_F(PuzzleScreen, PuzzleStartsAreCountedAndTheFifthStartAsksNothingYet) {
    for (int start = 1; start <= 4; ++start) Open("BigKids", 1);
    EXPECT_EQ(GameManager::rateUsCounter, 4);
    EXPECT_FALSE(GameManager::Existing()->isRateUsDialogPopped);
    Open("BigKids", 1);
    EXPECT_EQ(GameManager::rateUsCounter, 5);
    EXPECT_TRUE(h.Log().Contains("rate us counter 5"));
    h.StepSeconds(4);
    EXPECT_FALSE(GameManager::Existing()->isRateUsDialogPopped);
    EXPECT_FALSE(BrelkPlugin::UI::UIManager::IsPanelOpen());
}

TEST_F(PuzzleScreen, ALevelThatCannotBeBuiltLeavesNoBoardButUncoversTheScreen) {
    GameManager::levelNumber = 999;
    ASSERT_NE(h.LoadScene("BigKids"), nullptr);
    SceneBuilder::Instance()->Transition->SetActive(true);
    h.StepSeconds(1.2);
    EXPECT_FALSE(generator()->Built());
    EXPECT_TRUE(WordSearchGenerator::blockArr.empty());
    EXPECT_TRUE(h.Log().ContainsError("no puzzle for level 999"));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(GameManager::rateUsCounter, 0);
    // A press on the empty board does nothing.
    h.ClearSounds();
    h.Press({540, 1000});
    h.Release();
    EXPECT_TRUE(h.SoundNames().empty());
}

namespace {

double Channel(float v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(engine::Color c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(FoundWordColours, StandOutOnTheTilesAndCarryWhiteLetters) {
    const auto colours = FoundWordLineColors();
    ASSERT_GE(colours.size(), 7u);
    for (size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        EXPECT_FLOAT_EQ(colours[i].a, 1.f) << "a found word's band is opaque";
        EXPECT_GE(Contrast(colours[i], kTileFace), 3.0) << "stands out on the pale tile";
        EXPECT_GE(Contrast(GamePlay::kFoundLetter, colours[i]), 4.5) << "its letters read on it";
        for (size_t j = 0; j < i; ++j) EXPECT_NE(colours[i], colours[j]);
    }
}

// Nine words on one board, more than there are colours: a word never has the colour of a word it crosses
// or lies next to.
TEST_F(PuzzleScreen, NeighbouringFoundWordsNeverShareAColour) {
    // Six puzzles in a row: from the fifth on, the star panel would ask a grown-up to rate the game.
    engine::PlayerPrefs::SetInt("RATE_THE_APP", 1);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator::finalUserInputs = {"CAT", "DOG", "SUN", "MOON", "STAR", "FISH", "TREE", "BOAT", "FROG"};
        Generator::lastDifficultyLevel = DifficultyLecvel::HARD;
        engine::Random::InitState(seed);
        Open("GeneratorGamePlay");
        auto* selection = gamePlay()->GetComponent<drawLine>();
        std::vector<std::vector<int>> cells;
        std::vector<engine::Color> colours;
        while (!remaining().empty()) {
            const std::string word = remaining().front();
            dragWord(word);
            ASSERT_THAT(remaining(), Not(Contains(word)));
            ASSERT_FALSE(selection->linesList.empty());
            colours.push_back(selection->linesList.back()->GetComponent<engine::LineRenderer>()->startColor);
            cells.push_back(BoardLines::CellsAlong(G(), placed(word).startCell, placed(word).endCell()));
        }
        ASSERT_EQ(cells.size(), 9u);
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (BoardLines::Touch(G(), cells[i], cells[j]))
                    EXPECT_NE(colours[i], colours[j]) << i << " and " << j;
        h.StepSeconds(6);
    }
    Generator::finalUserInputs.clear();
}
