// The make-your-own word-entry screens typed on with a finger and a keyboard: the fields and their
// character limits, what a submission publishes or refuses, the warning, and the way to the puzzle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "appflow/ZigZagScreenTestSupport.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "plugin/ui/native/NativeAlertView.h"
#include "puzzle/WordSearchGenerator.h"
#include "scenes/GeneratorInputScene.h"

using BrelkPlugin::Native::NativeAlertView;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class WordEntryScreen : public appflow_test::ZigZagScreen {
protected:
    void OpenEntry(const std::string& scene) {
        ASSERT_NE(h.LoadScene(scene), nullptr) << scene;
        h.Step(2);
        ASSERT_NE(entry(), nullptr);
    }
    static Generator* entry() { return Generator::Instace.Get(); }
    engine::InputField* field(size_t i) const { return entry()->userEntries.at(i).Get(); }

    // Taps the field, types the text as keys would and ends the edit with Return.
    void typeInto(size_t i, const std::string& text) {
        tap(field(i)->gameObject);
        ASSERT_TRUE(field(i)->IsFocused()) << "field " << i + 1;
        if (!text.empty()) h.TypeText(text);
        h.PressKey(engine::KeyCode::Return);
    }
    void typeAll(const std::vector<std::string>& words) {
        for (size_t i = 0; i < words.size(); ++i) typeInto(i, words[i]);
    }
    void submit() {
        // Past the loader's two-second guard.
        h.SetWallClock(static_cast<double>(engine::Time::LocalUnixSeconds()) + 10);
        tap("SubmitButton");
    }
    std::string activeScene() const {
        auto* active = engine::SceneManager::GetActiveScene();
        return active ? active->Name() : std::string();
    }
};

TEST_F(WordEntryScreen, EachScreenHasItsFieldsAndNoFieldTakesACharacterPastItsLimit) {
    struct Case {
        const char* scene;
        DifficultyLecvel difficulty;
        size_t fields;
        const char* kept;  // of ABCDEFGHIJ
    };
    const Case cases[] = {
        {"GeneratorEasy", DifficultyLecvel::EASY, 5, "ABCDEF"},
        {"GeneratorMedium", DifficultyLecvel::MEDIUM, 7, "ABCDEFG"},
        {"GeneratorHard", DifficultyLecvel::HARD, 9, "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        OpenEntry(c.scene);
        EXPECT_EQ(entry()->difficultyLevel, c.difficulty);
        ASSERT_EQ(entry()->userEntries.size(), c.fields);
        // Every field is large enough for a grown-up's finger.
        for (const auto& f : entry()->userEntries) {
            const engine::Rect r = f->GetComponent<engine::RectTransform>()->GetScreenRect();
            EXPECT_GE(r.height, 100.f);
            EXPECT_GE(r.width, 700.f);
        }
        typeInto(0, "ABCD");
        typeInto(c.fields - 1, "ABCDEFGHIJ");
        EXPECT_EQ(field(0)->text, "ABCD");
        EXPECT_EQ(field(c.fields - 1)->text, c.kept);
        // Once at the limit, a further key is not taken.
        tap(field(c.fields - 1)->gameObject);
        h.TypeText("Z");
        EXPECT_EQ(field(c.fields - 1)->text, c.kept);
    }
}

TEST_F(WordEntryScreen, SubmissionCleansTheWordsOrRefusesWithTheWarning) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        bool accepted;
        std::vector<std::string> finalUserInputs;  // when accepted
    };
    const Case cases[] = {
        {"letter case kept", {"Cat", "cat", "CAT", "sun", "pig"}, true, {"Cat", "cat", "CAT", "sun", "pig"}},
        {"repeats dropped", {"dog", "Dog!", "dog", "sun", "pig"}, true, {"dog", "Dog", "sun", "pig"}},
        {"other characters dropped", {"a1b2", "caf\xC3\xA9", "sun", "pig", "hen"}, true, {"ab", "caf", "sun", "pig", "hen"}},
        {"digits only", {"1234", "cat", "sun", "pig", "hen"}, false, {}},
        {"a space", {"ice cr", "cat", "sun", "pig", "hen"}, false, {}},
        {"an empty field", {"cat", "", "sun", "pig", "hen"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> previous{"earlier", "words"};
        Generator::finalUserInputs = previous;
        OpenEntry("GeneratorEasy");
        typeAll(c.typed);
        h.ClearSounds();
        submit();
        h.Step(2);
        if (c.accepted) {
            EXPECT_THAT(Generator::finalUserInputs, ElementsAreArray(c.finalUserInputs));
            EXPECT_TRUE(NativeAlertView::OpenDialogs().empty());
            ASSERT_TRUE(h.StepUntil([&] { return activeScene() == "GeneratorGamePlay" && !loading(); }, 60 * 4));
            continue;
        }
        // Refused: the one warning, nothing published, no screen change.
        EXPECT_EQ(Generator::finalUserInputs, previous);
        auto open = NativeAlertView::OpenDialogs();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->Title(), "Warning !!!");
        EXPECT_EQ(open[0]->Message(), "Only alphabets are allowed in the text box");
        EXPECT_THAT(open[0]->Buttons(), ElementsAre("ok"));
        tap(open[0]->ButtonObject(0));
        h.Step(3);
        EXPECT_EQ(h.SoundCount("Sounds/play"), 1) << "the handler plays \"play\" on the main thread";
        EXPECT_TRUE(NativeAlertView::OpenDialogs().empty());
        h.StepSeconds(3);
        EXPECT_EQ(activeScene(), "GeneratorEasy");
    }
}

TEST_F(WordEntryScreen, ReturnOrTabMovesTheTypingToTheNextFieldWithItsRing) {
    OpenEntry("GeneratorEasy");
    tap(field(0)->gameObject);
    h.TypeText("Mom");
    h.PressKey(engine::KeyCode::Return);
    EXPECT_FALSE(field(0)->IsFocused());
    EXPECT_TRUE(field(1)->IsFocused());
    EXPECT_TRUE(h.Find("FocusRing2")->ActiveSelf());
    EXPECT_FALSE(h.Find("FocusRing1")->ActiveSelf());
    h.TypeText("Dad");
    h.PressKey(engine::KeyCode::Tab);
    EXPECT_TRUE(field(2)->IsFocused());
    EXPECT_EQ(field(1)->text, "Dad");
    // From the last field the typing ends there.
    tap(field(4)->gameObject);
    h.TypeText("Sun");
    h.PressKey(engine::KeyCode::Return);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(field(i)->IsFocused()) << i;
    EXPECT_FALSE(h.Find("FocusRing5")->ActiveSelf());
}

TEST_F(WordEntryScreen, RefusalForNoLettersStillFillsTheCleanedInputs) {
    OpenEntry("GeneratorEasy");
    typeAll({"Mo1m", "Dad", "!!", "Ball", "Sun"});
    submit();
    h.Step();
    EXPECT_THAT(Generator::userInputs, ElementsAre("Mom", "Dad", "", "Ball", "Sun"));
    EXPECT_TRUE(Generator::finalUserInputs.empty());
    EXPECT_EQ(NativeAlertView::OpenDialogs().size(), 1u);
}

TEST_F(WordEntryScreen, TypedWordsArePlayedOnTheMakeYourOwnScreenAndBackReturnsToFreshFields) {
    engine::PlayerPrefs::SetInt("first_time_play", 1);
    engine::SceneManager::RegisterScene("GeneratorDifficultyForTest", [](engine::Scene&) {});
    h.LoadScene("GeneratorDifficultyForTest");
    GameManager::Instance();
    h.Step();
    OpenEntry("GeneratorMedium");  // brings the loader and the plugin
    h.LoadScene("GeneratorDifficultyForTest");
    h.Step();
    navigate("GeneratorMedium");
    // The loader uncovers the screen after 1.1 s; the entry screen's own wait is 0.5 s.
    ASSERT_NE(entry(), nullptr);

    typeAll({"Mom", "Dad", "Teddy", "Puppy", "Ball", "Garden", "Sunny"});
    submit();
    ASSERT_TRUE(h.StepUntil([&] {
        return activeScene() == "GeneratorGamePlay" && WordSearchGenerator::Instance() &&
               WordSearchGenerator::Instance()->Built() && !overlayShown();
    }, 60 * 5));
    EXPECT_EQ(Generator::CurrentDifficulty(), DifficultyLecvel::MEDIUM) << "readable once the entry screen is gone";
    std::vector<std::string> words = WordSearchGenerator::Instance()->questionArray;
    std::sort(words.begin(), words.end());
    EXPECT_THAT(words, ElementsAre("BALL", "DAD", "GARDEN", "MOM", "PUPPY", "SUNNY", "TEDDY"));

    pressBack();
    ASSERT_TRUE(h.StepUntil([&] { return activeScene() == "GeneratorMedium" && entry() && !loading(); }, 60 * 5));
    for (const auto& f : entry()->userEntries) EXPECT_EQ(f->text, "");
    EXPECT_FALSE(h.Log().ContainsError(""));
}

}  // namespace
