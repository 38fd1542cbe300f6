// The "ZigZag" screen played with a finger on the headless backend: the board the generator lays out,
// the one-word level order, tracing (other paths, wrong traces, the segments left on the board), the
// victory and reload, and levels that cannot be laid out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "appflow/ZigZagScreenTestSupport.h"
#include "puzzle/BoardLogChecks.h"
#include "modes/zigzag/ZigZagTutorial.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/FadingTrace.h"

using appflow_test::ZigZagScreen;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

const char* kOneWordLevel =
    R"(<level gridSize="6" wordsCount="1" difficultyLevel="EASY" category="c" subCategory="s">CAT,DOG,SUN</level>)";

std::string letterOn(const engine::GameObject* tile) {
    const engine::Text* label = GamePlay::LetterLabel(tile);
    return label ? label->text : std::string("?");
}

bool allCollidersOn() {
    for (const auto& tile : ZigZagGenerator::blockArr)
        if (!tile || !tile->GetComponent<engine::BoxCollider2D>()->Enabled()) return false;
    return true;
}

}  // namespace

TEST_F(ZigZagScreen, BoardShowsTheLaidOutPuzzleOnNamedTiles) {
    // A side of 12 gives two-digit columns.
    UseLevels(R"(<level gridSize="12" wordsCount="4" difficultyLevel="HARD" category="c" subCategory="s">)"
              R"(cat,HORSE,Zebra,PENGUIN</level>)");
    Open(1);
    ASSERT_EQ(n(), 12);
    ASSERT_EQ(ZigZagGenerator::blockArr.size(), 144u);
    EXPECT_EQ(gamePlay()->gridX, 12);

    // Tile (r, c) is named "r_c" in full decimal numbers and shows the cell's letter.
    engine::GameObject* named = h.Find("2_11");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named, tile(2 * 12 + 11));
    EXPECT_EQ(tile(12 * 12 - 1)->name, "11_11");
    EXPECT_EQ(generator()->Letters(), layout().letters);

    // The words, upper case, laid out, listed in their holders and with their first-letter tiles as hints.
    const std::vector<std::string> words = remaining();
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_THAT(sorted, ElementsAre("CAT", "HORSE", "PENGUIN", "ZEBRA"));
    ASSERT_EQ(gamePlay()->hintBlocksList.size(), words.size());
    for (size_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        EXPECT_EQ(gamePlay()->wordsHolderList[w]->text, word);
        EXPECT_EQ(gamePlay()->FindHolder(word), gamePlay()->wordsHolderList[w]->gameObject);
        const std::vector<int> cells = cellsOf(word);
        EXPECT_EQ(gamePlay()->hintBlocksList[w].Get(), tile(cells.front())) << word;
        std::string read;
        for (int cell : cells) read += letterOn(tile(cell));
        EXPECT_EQ(read, word);
    }
    EXPECT_EQ(gamePlay()->wordsHolderList[4]->text, "");
    EXPECT_FALSE(overlayShown());
}

TEST_F(ZigZagScreen, EveryLevelOfTheDocumentOpensToAPlayablePuzzle) {
    const int levels = XmlReader::Instance()->levelCount();
    ASSERT_GT(levels, 0);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Open(level);
        LevelEntry entry;
        ASSERT_EQ(XmlReader::Instance()->levelAt(level, entry), "");
        EXPECT_EQ(n(), entry.gridSize);
        EXPECT_EQ(remaining().size(), static_cast<size_t>(entry.wordsCount));
        EXPECT_EQ(ZigZagGenerator::restartCount, 0) << "the count starts again once a puzzle is laid out";
    }
    EXPECT_FALSE(h.Log().ContainsError(""));
}

TEST_F(ZigZagScreen, OneWordLevelPlaysItsWordsInOrderAcrossVictoriesAndBackStartsAgain) {
    UseLevels(kOneWordLevel);
    Open(1);
    std::vector<std::string> played{remaining().front()};
    for (int puzzle = 0; puzzle < 3; ++puzzle) {
        findAll();
        // The victory reloads the screen with the next word.
        ASSERT_TRUE(h.StepUntil([&] { return generator() && generator()->Playable() && !remaining().empty() &&
                                             ZigZagGenerator::blockArr.size() == 36 && !overlayShown(); },
                                60 * 8));
        played.push_back(remaining().front());
    }
    EXPECT_THAT(played, ElementsAre("CAT", "DOG", "SUN", "CAT"));
    EXPECT_FALSE(h.Log().Contains("erase and restart")) << "a restart would have moved on a word";

    // Leaving the game-play screen with back sets the word position to 0: the next visit plays CAT again,
    // not DOG.
    engine::PlayerPrefs::SetInt("first_time_play", 1);
    engine::SceneManager::RegisterScene("ZigZagCategoryForTest", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("ZigZagDifficultyForTest", [](engine::Scene&) {});
    navigate("ZigZagCategoryForTest");
    navigate("ZigZagDifficultyForTest");
    navigate("ZigZag");
    EXPECT_EQ(remaining().front(), "DOG") << "coming again without back goes on";
    pressBack();
    EXPECT_EQ(ZigZagGenerator::wordIndex, 0);
    ASSERT_TRUE(h.StepUntil([] {
        auto* active = engine::SceneManager::GetActiveScene();
        return active && active->Name() == "ZigZagCategoryForTest";
    }, 60 * 4));
    navigate("ZigZagDifficultyForTest");
    navigate("ZigZag");
    EXPECT_EQ(remaining().front(), "CAT");
}

TEST_F(ZigZagScreen, TraceAlongAnotherPathThanTheLaidOutOneIsFound) {
    UseLevels(R"(<level gridSize="7" wordsCount="2" difficultyLevel="EASY" category="c" subCategory="s">)"
              R"(FROG,BEAR</level>)");
    Open(1);
    const std::string word = remaining().front();
    const std::vector<int> laidOut = cellsOf(word);
    // The same letters spelled elsewhere, as a chance arrangement of the grid would: along free cells of
    // one row, or down one column.
    const int side = n();
    std::vector<int> other;
    std::set<int> taken;
    for (const auto& cells : layout().wordCells) taken.insert(cells.begin(), cells.end());
    for (int start = 0; start < side * side && other.empty(); ++start) {
        std::vector<int> path;
        for (int k = 0; k < static_cast<int>(word.size()); ++k) {
            const int cell = start + k;
            if (cell / side != start / side || taken.count(cell) || cell == side * side - 1) break;
            path.push_back(cell);
        }
        if (path.size() == word.size()) other = path;
    }
    ASSERT_EQ(other.size(), word.size());
    for (size_t k = 0; k < word.size(); ++k)
        GamePlay::LetterLabel(tile(other[k]))->text.assign(1, word[k]);

    // A hint marks the laid-out first letter.
    ShowHint::Instance()->hintButtonClicked();
    engine::Image* marker = GamePlay::BackgroundImage(tile(laidOut.front()));
    ASSERT_EQ(marker->sprite, gamePlay()->hintSprite);

    h.ClearSounds();
    trace(other);
    EXPECT_THAT(remaining(), Not(Contains(word)));
    EXPECT_EQ(h.SoundCount("Sounds/right"), 1);
    EXPECT_EQ(gamePlay()->hintBlocksList.size(), 1u);
    EXPECT_EQ(marker->sprite, "") << "the found word's hint marker goes";
    EXPECT_TRUE(gamePlay()->FindHolder(word)->GetComponent<engine::Text>()->strikethrough);
    EXPECT_EQ(tracing()->TracedCells(), other);
    EXPECT_TRUE(allCollidersOn());
}

TEST_F(ZigZagScreen, WrongTraceIsWipedAndNothingElseChanges) {
    // The answer's trace is a developer's: it is written at the debug level.
    engine::Debug::SetDebugLevel(true);
    struct DebugOff {
        ~DebugOff() { engine::Debug::SetDebugLevel(false); }
    } debugOff;
    Open(4);
    const std::vector<std::string> before = remaining();
    // Two neighbouring tiles that spell no word, then a word traced backwards, then a found word again.
    const std::vector<int> first = cellsOf(before[0]);
    std::vector<int> backwards(first.rbegin(), first.rend());
    const std::vector<int> foundCells = cellsOf(before[1]);
    traceWord(before[1]);
    ASSERT_EQ(traceGroups().size(), 1u);

    struct Case {
        const char* what;
        std::vector<int> cells;
    };
    for (const auto& c : {Case{"two letters", {first[0], first[1]}}, Case{"backwards", backwards}}) {
        SCOPED_TRACE(c.what);
        h.ClearSounds();
        trace(c.cells);
        h.Step();
        EXPECT_EQ(h.SoundCount("Sounds/wrong"), 1);
        EXPECT_EQ(gamePlay()->CharacterAnim->CurrentTrigger(), "wrong");
        // The wrong trace fades away, then only the found word's trace stays.
        ASSERT_EQ(traceGroups().size(), 2u);
        EXPECT_NE(traceGroups().back()->GetComponent<FadingTrace>(), nullptr);
        h.StepSeconds(0.6);
        EXPECT_EQ(traceGroups().size(), 1u) << "only the found word's trace stays";
        EXPECT_EQ(remaining().size(), before.size() - 1);
        EXPECT_EQ(gamePlay()->hintBlocksList.size(), before.size() - 1);
        EXPECT_TRUE(allCollidersOn());
        EXPECT_TRUE(h.Log().Contains("Wrong Ans"));
    }
    // A word already found is no longer to be found.
    h.ClearSounds();
    trace(foundCells);
    h.StepSeconds(0.6);
    EXPECT_EQ(h.SoundCount("Sounds/wrong"), 1);
    EXPECT_EQ(traceGroups().size(), 1u);

    // A press off the board starts nothing.
    h.PressWorld({0, 2000, 0});
    h.ReleaseWorld({0, 2000, 0});
    EXPECT_FALSE(tracing()->startPointDone);
    EXPECT_EQ(traceGroups().size(), 1u);
}

TEST_F(ZigZagScreen, FoundTraceKeepsOneSegmentFromEachTileToTheNext) {
    Open(2);
    const std::string word = remaining().front();
    const std::vector<int> cells = cellsOf(word);
    trace(cells, 6);
    h.Step();
    ASSERT_EQ(traceGroups().size(), 1u);
    engine::GameObject* group = traceGroups().front();
    std::vector<engine::LineRenderer*> segments;
    for (engine::Transform* child : group->transform->Children())
        if (!child->gameObject->IsPendingDestroy())
            if (auto* line = child->gameObject->GetComponent<engine::LineRenderer>()) segments.push_back(line);
    // The segment that followed the finger past the last tile is gone.
    ASSERT_EQ(segments.size(), word.size() - 1);
    for (size_t k = 0; k + 1 < cells.size(); ++k) {
        const engine::Vector3 a = centreOf(cells[k]), b = centreOf(cells[k + 1]);
        EXPECT_NEAR(segments[k]->GetPosition(0).x, a.x, 0.5f) << k;
        EXPECT_NEAR(segments[k]->GetPosition(0).y, a.y, 0.5f) << k;
        EXPECT_NEAR(segments[k]->GetPosition(1).x, b.x, 0.5f) << k;
        EXPECT_NEAR(segments[k]->GetPosition(1).y, b.y, 0.5f) << k;
    }
    // One colour per trace, from the list, opaque: the found word's band, under its letters, which turn
    // white.
    const engine::Color colour = segments.front()->startColor;
    EXPECT_THAT(tracing()->colors, Contains(colour));
    EXPECT_FLOAT_EQ(colour.a, 1.f);
    for (auto* s : segments) EXPECT_EQ(s->startColor, colour);
    for (int cell : cells)
        EXPECT_EQ(GamePlay::LetterLabel(tile(cell))->color, engine::Color::White()) << cell;
    EXPECT_EQ(group->name, "0");
    EXPECT_EQ(h.Find("Probe"), nullptr) << "no probe is left once the finger is up";
}

TEST_F(ZigZagScreen, QuickFingerStillTakesEveryTileItCrosses) {
    Open(2);
    const std::string word = remaining().front();
    const std::vector<int> cells = cellsOf(word);
    // One frame from tile to tile.
    trace(cells, 1);
    EXPECT_THAT(remaining(), Not(Contains(word)));
    EXPECT_EQ(tracing()->TracedCells(), cells);
}

TEST_F(ZigZagScreen, LiftingOnTheFirstTileChecksTheOneLetterAnswer) {
    UseLevels(R"(<level gridSize="5" wordsCount="2" difficultyLevel="EASY" category="c" subCategory="s">A,CAT</level>)");
    Open(1);
    const int a = cellsOf("A").front();
    h.PressWorld(centreOf(a));
    h.ReleaseWorld(centreOf(a));
    EXPECT_THAT(remaining(), ElementsAre("CAT"));
    EXPECT_EQ(traceGroups().size(), 1u);
}

TEST_F(ZigZagScreen, VictoryReloadsTheScreenWithoutTouchingTheHistory) {
    Open(1);
    GameManager* gm = GameManager::Instance();
    const std::vector<std::string> history = gm->History();
    const int before = generator()->GetInstanceID();
    h.ClearSounds();
    findAll();
    const double foundAt = engine::Time::TimeSinceStart();
    auto stepTo = [&](double after) { h.StepUntil([&] { return engine::Time::TimeSinceStart() >= foundAt + after; }); };

    stepTo(1.5);
    EXPECT_EQ(h.SoundCount("Sounds/victory"), 0);
    stepTo(1.6);
    EXPECT_EQ(h.SoundCount("Sounds/victory"), 1);
    EXPECT_EQ(h.SoundCount("Sounds/goodjob"), 1);
    EXPECT_EQ(gamePlay()->CharacterAnim->CurrentTrigger(), "dance");
    EXPECT_TRUE(gamePlay()->particles->ActiveSelf());
    ASSERT_NE(gamePlay()->wellDone, nullptr);
    EXPECT_TRUE(gamePlay()->wellDone->ActiveInHierarchy()) << "the victory says \"Well done!\"";
    EXPECT_FALSE(overlayShown());
    // A press during the celebration starts nothing.
    h.PressWorld(centreOf(0));
    h.ReleaseWorld(centreOf(0));
    EXPECT_EQ(h.SoundCount("Sounds/wrong"), 0);

    stepTo(4.4);
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(h.SoundCount("Sounds/transitionFirstPart"), 1);
    EXPECT_EQ(generator()->GetInstanceID(), before);
    ASSERT_TRUE(h.StepUntil([&] { return generator() && generator()->GetInstanceID() != before && generator()->Playable(); }, 120));
    const double reloadedAt = engine::Time::TimeSinceStart();
    EXPECT_NEAR(reloadedAt - foundAt, 1.55 + 2.8 + 0.8, 0.1);
    EXPECT_EQ(gm->History(), history) << "the reload is not a step of the history";
    EXPECT_TRUE(overlayShown());
    ASSERT_TRUE(h.StepUntil([&] { return !overlayShown(); }, 120));
    EXPECT_NEAR(engine::Time::TimeSinceStart() - reloadedAt, 1.0, 0.1);
    EXPECT_EQ(remaining().size(), 3u);
    EXPECT_FALSE(h.Log().ContainsError(""));
}

TEST_F(ZigZagScreen, ReachedThroughTheLoaderTheScreenRestartsAndPlays) {
    // Two long snakes on a small board: a layout nearly always needs several restarts. The screen is
    // opened the way the level choice opens it, through the loader, which is still bringing it in while
    // it reloads itself.
    UseLevels(R"(<level gridSize="4" wordsCount="2" difficultyLevel="EASY" category="c" subCategory="s">)"
              R"(ABCDEF,GHIJKL</level>)");
    engine::SceneManager::RegisterScene("ZigZagDifficultyForTest", [](engine::Scene&) {});
    h.LoadScene("ZigZagDifficultyForTest");
    GameManager::Instance();
    h.Step();
    h.SetWallClock(engine::Time::LocalUnixSeconds() + 100);
    GameManager::levelNumber = 1;
    // The loader comes with the screen's services; make them first so the load is animated.
    h.LoadScene("ZigZag");
    h.Step();
    h.SetWallClock(engine::Time::LocalUnixSeconds() + 100);
    h.LoadScene("ZigZagDifficultyForTest");
    h.SetWallClock(engine::Time::LocalUnixSeconds() + 100);
    h.Log().Clear();
    // The restarts are traced at the debug level.
    engine::Debug::SetDebugLevel(true);
    struct DebugOff {
        ~DebugOff() { engine::Debug::SetDebugLevel(false); }
    } debugOff;
    GameManager::LoadScene("ZigZag");
    ASSERT_TRUE(h.StepUntil(
        [&] {
            auto* active = engine::SceneManager::GetActiveScene();
            return active && active->Name() == "ZigZag" && generator() && generator()->Playable() &&
                   !overlayShown() && !loading();
        },
        60 * 6))
        << "the loader's touch blocker keeps the board until the change of screen is over";
    EXPECT_EQ(engine::SceneManager::SceneCount(), 1);
    EXPECT_EQ(GameManager::Instance()->PreviousSceneName(), "ZigZag");
    EXPECT_GT(h.Log().Count("erase and restart"), 0);
    EXPECT_FALSE(h.Log().ContainsError("")) << "restarts during the loader's transition stay quiet";
    findAll();
    EXPECT_TRUE(remaining().empty());
}

TEST_F(ZigZagScreen, LevelThatCannotBeLaidOutEndsWithTheWordsThatFit) {
    struct Case {
        const char* what;
        const char* level;
        const char* logLine;
    };
    const Case cases[] = {
        // Ten letters can never go into the eight usable cells of a 3 x 3 grid.
        {"too many letters",
         R"(<level gridSize="3" wordsCount="2" difficultyLevel="EASY" category="c" subCategory="s">ABCDE,FGHIJ</level>)",
         "the words need 10 cells"},
        // One snake through eight of nine cells: a random snake nearly always gets stuck.
        {"hard to lay out",
         R"(<level gridSize="3" wordsCount="1" difficultyLevel="EASY" category="c" subCategory="s">ABCDEFGH</level>)",
         "no layout after 20 restarts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseLevels(c.level);
        ZigZagGenerator::restartCount = 0;
        h.Log().Clear();
        GameManager::levelNumber = 1;
        ASSERT_NE(h.LoadScene("ZigZag"), nullptr);
        ASSERT_TRUE(h.StepUntil([] { return ZigZagGenerator::Instance() &&
                                            ZigZagGenerator::Instance()->LayoutStatus() !=
                                                ZigZagLayout::Status::NeedsRestart; },
                                ZigZagLayout::kMaxRestarts + 5))
            << "the restarts are bounded";
        EXPECT_LE(h.Log().Count("erase and restart"), ZigZagLayout::kMaxRestarts);
        EXPECT_EQ(ZigZagGenerator::restartCount, 0);
        EXPECT_TRUE(h.Log().Contains(c.logLine));
        // Whatever was kept can be played to the end.
        h.StepSeconds(1.05);
        EXPECT_EQ(gamePlay()->hintBlocksList.size(), remaining().size());
        if (!remaining().empty()) {
            findAll();
            EXPECT_TRUE(remaining().empty());
        }
    }
}

// The first time, a hand traces a word that bends, twice, and goes; the preference store remembers it.
TEST_F(ZigZagScreen, FirstTimeAHandTracesABentWordOnce) {
    Open(4);
    auto* lesson = gamePlay()->GetComponent<ZigZagTutorial>();
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return lesson->Showing(); }, 120))
        << "the hand comes once the board is uncovered";
    EXPECT_FALSE(overlayShown());
    const std::vector<int> cells = lesson->TracedCells();
    ASSERT_GE(cells.size(), 3u);
    bool oneRow = true, oneColumn = true;
    for (int c : cells) {
        oneRow = oneRow && c / n() == cells.front() / n();
        oneColumn = oneColumn && c % n() == cells.front() % n();
    }
    EXPECT_FALSE(oneRow || oneColumn) << "the word it traces turns a corner";
    const std::vector<std::string> words = remaining();
    EXPECT_NE(std::find(layout().wordCells.begin(), layout().wordCells.end(), cells),
              layout().wordCells.end());

    // The hand passes over every letter of the word, in order.
    engine::GameObject* hand = lesson->hand->gameObject;
    size_t next = 0;
    for (int frame = 0; frame < 60 * 8 && lesson->Showing(); ++frame) {
        h.Step();
        if (next < cells.size() && hand->ActiveInHierarchy() &&
            engine::Vector3::Distance(hand->transform->Position(), centreOf(cells[next])) < 4)
            ++next;
    }
    EXPECT_EQ(next, cells.size()) << "the hand went over every letter";
    EXPECT_FALSE(lesson->Showing()) << "a short lesson";
    EXPECT_FALSE(hand->ActiveInHierarchy());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ZigZagTutorial::kShownKey, 0), 1);
    EXPECT_EQ(remaining(), words) << "the lesson finds nothing";

    // Next time, no hand.
    Open(4);
    lesson = gamePlay()->GetComponent<ZigZagTutorial>();
    h.StepSeconds(3);
    EXPECT_FALSE(lesson->Showing());
    EXPECT_FALSE(lesson->hand->gameObject->ActiveInHierarchy());
}

TEST_F(ZigZagScreen, APressEndsTheLessonAndTracesAsUsual) {
    Open(4);
    auto* lesson = gamePlay()->GetComponent<ZigZagTutorial>();
    ASSERT_TRUE(h.StepUntil([&] { return lesson->Showing(); }, 120));
    const std::string word = remaining().front();
    const std::vector<int> cells = cellsOf(word);
    h.PressWorld(centreOf(cells.front()));
    EXPECT_FALSE(lesson->Showing());
    EXPECT_FALSE(lesson->hand->gameObject->ActiveInHierarchy());
    EXPECT_TRUE(tracing()->startPointDone) << "the press started a trace";
    for (size_t i = 1; i < cells.size(); ++i) h.DragWorld(centreOf(cells[i]), 0, 4);
    h.ReleaseWorld(centreOf(cells.back()));
    const std::vector<std::string> left = remaining();
    EXPECT_EQ(std::count(left.begin(), left.end(), word), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ZigZagTutorial::kShownKey, 0), 1);
}

TEST(ZigZagTutorialWord, ABentWordElseTheFirst) {
    // A 4 x 4 grid: cell r * 4 + c.
    EXPECT_EQ(ZigZagTutorial::BentWord({{0, 1, 2}, {4, 5, 9}}, 4), (std::vector<int>{4, 5, 9}));
    EXPECT_EQ(ZigZagTutorial::BentWord({{0, 4, 8}, {1, 2, 3}}, 4), (std::vector<int>{0, 4, 8}));
    EXPECT_TRUE(ZigZagTutorial::BentWord({}, 4).empty());
}

TEST_F(ZigZagScreen, ABoardTracedAtTheDefaultLevelLeavesNoAnswerInTheLog) {
    engine::Debug::SetDebugLevel(false);
    h.Log().Clear();
    Open();
    const std::vector<std::string> words = remaining();
    findAll();
    h.StepSeconds(6);  // the victory
    EXPECT_TRUE(puzzle_test::QuietAboutTheAnswers(h.Log().Entries(), words));
}
