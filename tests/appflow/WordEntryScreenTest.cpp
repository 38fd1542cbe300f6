// The make-your-own word-entry screens typed on with a finger and a keyboard: the fields and their
// character limits, what a submission publishes or refuses, the warning, and the way to the puzzle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "RoadTestSupport.h"
#include "appflow/ZigZagScreenTestSupport.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "plugin/ui/native/NativeAlertView.h"
#include "modes/wordsearch/WordSearchGenerator.h"
#include "modes/makeyourown/GeneratorInputScene.h"
#include "support/ShapeCheck.h"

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

    // Taps the field, types the text as keys would and ends the edit with Tab (Return in the last field
    // would submit).
    void typeInto(size_t i, const std::string& text) {
        tap(field(i)->gameObject);
        ASSERT_TRUE(field(i)->IsFocused()) << "field " << i + 1;
        if (!text.empty()) h.TypeText(text);
        h.PressKey(engine::KeyCode::Tab);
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
        const char* warning;                       // when refused: what it says to change
        const char* notice = "";                   // when accepted with changes: what it says first
    };
    const Case cases[] = {
        {"letter case kept",
         {"Cat", "cat", "CAT", "sun", "pig"},
         true,
         {"Cat", "cat", "CAT", "sun", "pig"},
         ""},
        {"repeats dropped",
         {"dog", "Dog!", "dog", "sun", "pig"},
         true,
         {"dog", "Dog", "sun", "pig"},
         "",
         "Box 2: \"Dog!\" becomes \"Dog\" (a word is made of letters only).\n"
         "Box 3: \"dog\" is already in box 1, so it is used once."},
        {"other characters dropped, accented letters kept",
         {"a1b2", "caf\xC3\xA9", "sun", "pig", "hen"},
         true,
         {"ab", "caf\xC3\xA9", "sun", "pig", "hen"},
         "",
         "Box 1: \"a1b2\" becomes \"ab\" (a word is made of letters only)."},
        {"digits only",
         {"1234", "cat", "sun", "pig", "hen"},
         false,
         {},
         "Box 1 needs letters: words are made of letters only."},
        {"a space",
         {"cat", "ice cr", "sun", "pig", "hen"},
         false,
         {},
         "Box 2 has a space: one word in each box, please."},
        {"an empty field",
         {"cat", "dog", "sun", "", "hen"},
         false,
         {},
         "Box 4 is still empty: please type a word in it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Generator::ForgetTypedTexts();
        const std::vector<std::string> previous{"earlier", "words"};
        Generator::finalUserInputs = previous;
        OpenEntry("GeneratorEasy");
        typeAll(c.typed);
        h.ClearSounds();
        submit();
        h.Step(2);
        if (c.accepted) {
            if (*c.notice) {
                // Before the board: what changes, in which box and why; nothing published until it is taken.
                EXPECT_EQ(Generator::finalUserInputs, previous);
                auto open = NativeAlertView::OpenDialogs();
                ASSERT_EQ(open.size(), 1u);
                EXPECT_EQ(open[0]->Title(), "Before the puzzle is made");
                EXPECT_EQ(open[0]->Message(), c.notice);
                EXPECT_THAT(open[0]->Buttons(), ElementsAre("Make the puzzle", "Change the words"));
                tap(open[0]->ButtonObject(0));
                h.Step(3);
            }
            EXPECT_THAT(Generator::finalUserInputs, ElementsAreArray(c.finalUserInputs));
            EXPECT_TRUE(NativeAlertView::OpenDialogs().empty());
            ASSERT_TRUE(
                h.StepUntil([&] { return activeScene() == "GeneratorGamePlay" && !loading(); }, 60 * 4));
            continue;
        }
        // Refused: a kind warning that says what to change and where, nothing published, no screen change.
        EXPECT_EQ(Generator::finalUserInputs, previous);
        auto open = NativeAlertView::OpenDialogs();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->Title(), "Almost there!");
        EXPECT_EQ(open[0]->Message(), c.warning);
        EXPECT_THAT(open[0]->Buttons(), ElementsAre("Ok"));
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
    // From the last field Tab ends the typing there, and Return submits the words.
    tap(field(4)->gameObject);
    h.TypeText("Sun");
    h.PressKey(engine::KeyCode::Tab);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(field(i)->IsFocused()) << i;
    EXPECT_FALSE(h.Find("FocusRing5")->ActiveSelf());
    EXPECT_TRUE(NativeAlertView::OpenDialogs().empty()) << "Tab does not submit";
    tap(field(4)->gameObject);
    h.PressKey(engine::KeyCode::Return);
    h.Step(2);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(field(i)->IsFocused()) << i;
    // Two boxes are still empty: the submission is refused, as the button's would be.
    auto open = NativeAlertView::OpenDialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Message(), "Box 3 is still empty: please type a word in it.");
    tap(open[0]->ButtonObject(0));
    h.Step(2);
    typeInto(2, "Teddy");
    typeInto(3, "Ball");
    tap(field(4)->gameObject);
    h.SetWallClock(static_cast<double>(engine::Time::LocalUnixSeconds()) + 10);
    h.PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(h.StepUntil([&] { return activeScene() == "GeneratorGamePlay" && !loading(); }, 60 * 4));
    EXPECT_THAT(Generator::finalUserInputs, ElementsAre("Mom", "Dad", "Teddy", "Ball", "Sun"));
}

// A grown-up typing fast: the tap, the words and the Returns between them reach the game before it has
// drawn a frame (a slow frame, a busy browser). Each word still lands in its own field, and the Return
// after the last one submits them.
TEST_F(WordEntryScreen, WordsTypedFasterThanTheFramesLandEachInItsField) {
    OpenEntry("GeneratorEasy");
    h.SetWallClock(static_cast<double>(engine::Time::LocalUnixSeconds()) + 10);  // past the loader's guard
    auto queue = [&](engine::InputEvent e) { h.Backend().Queue(std::move(e)); };
    auto key = [&](engine::KeyCode k) {
        auto e = engine::InputEvent::Of(engine::InputEvent::Type::KeyDown);
        e.key = static_cast<int>(k);
        queue(e);
    };
    auto type = [&](const std::string& text) {
        for (char c : text) {
            auto e = engine::InputEvent::Of(engine::InputEvent::Type::TextInput);
            e.text = std::string(1, c);
            queue(e);
        }
    };
    const engine::Vector2 first = field(0)->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerDown, 0, first));
    queue(engine::InputEvent::Of(engine::InputEvent::Type::PointerUp, 0, first));
    const std::vector<std::string> words{"Mom", "Dad", "Teddy", "Ball", "Sun"};
    for (size_t i = 0; i < words.size(); ++i) {
        type(words[i]);
        if (i + 1 < words.size()) key(engine::KeyCode::Return);
    }
    // A typo put right in the last field, then Return.
    type("x");
    key(engine::KeyCode::Backspace);
    h.Step();
    std::vector<std::string> shown;
    ASSERT_TRUE(h.StepUntil([&] { return field(4)->text == "Sun"; }, 30)) << field(4)->text;
    for (const auto& f : entry()->userEntries) shown.push_back(f->text);
    EXPECT_THAT(shown, ElementsAreArray(words));
    EXPECT_TRUE(field(4)->IsFocused());
    key(engine::KeyCode::Return);
    ASSERT_TRUE(h.StepUntil([&] { return activeScene() == "GeneratorGamePlay" && !loading(); }, 60 * 4));
    EXPECT_THAT(Generator::finalUserInputs, ElementsAreArray(words));
}

// Reached by taps, the entry screen uncovers its fields before the loader ends its change of screen:
// the first tap on a field, as soon as it shows, focuses it.
TEST(WordEntryRoad, TheFirstTapOnAFieldAsSoonAsItShowsFocusesIt) {
    road_test::Game game;
    engine::PlayerPrefs::SetInt("first_time_play", 1);
    game.Open("HomeScene");
    game.PassGuards();
    game.TapAndSettle("PlayButton");
    game.PassGuards();
    game.TapAndSettle("Mode_Generator");
    ASSERT_EQ(game.Active(), "GeneratorDifficulty");
    game.PassGuards();
    game.Tap("Level1");
    ASSERT_TRUE(game.h.StepUntil(
        [&] { return game.Active() == "GeneratorEasy" && !game.loader().Transition->ActiveSelf(); }, 60 * 4));
    ASSERT_TRUE(game.loader().IsLoadRunning()) << "the case to show: uncovered before the change has ended";
    game.Tap("WordField1");
    auto* first = game.h.FindComponent<engine::InputField>("WordField1");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsFocused());
    game.h.TypeText("Mom");
    EXPECT_EQ(first->text, "Mom");
}

TEST_F(WordEntryScreen, TheFieldShowsABlinkingCaretAfterItsLetters) {
    OpenEntry("GeneratorHard");
    engine::GameObject* caret = field(0)->caret ? field(0)->caret->gameObject : nullptr;
    ASSERT_NE(caret, nullptr);
    EXPECT_FALSE(caret->ActiveSelf());
    tap(field(0)->gameObject);
    EXPECT_TRUE(caret->ActiveSelf());
    h.TypeText("KANGAROO");
    const engine::Rect text = field(0)->textComponent->GetRectTransform()->GetScreenRect();
    const engine::Rect bar = caret->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_GT(bar.x, text.x + 200) << "after the letters";
    EXPECT_LT(bar.xMax(), text.xMax());
    EXPECT_NEAR(bar.center().y, text.center().y, 2);
    h.StepSeconds(0.6);
    EXPECT_FALSE(caret->ActiveSelf()) << "it blinks";
}

// Where the table has no entry for the warning, it says what the plain warning says.
TEST(WordEntryWarning, PlainWhereTheTableHasNoEntry) {
    TypedWords::Submission refused;
    refused.refusal = TypedWords::Refusal::EmptyField;
    refused.field = 2;
    const Generator::Warning w = Generator::WarningFor(refused);  // no service plugin: no table
    EXPECT_EQ(w.title, "Warning !!!");
    EXPECT_EQ(w.message, "Only alphabets are allowed in the text box");
    EXPECT_EQ(w.button, "ok");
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

TEST_F(WordEntryScreen, TypedWordsArePlayedOnTheMakeYourOwnScreenAndBackReturnsToThem) {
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
    ASSERT_TRUE(h.StepUntil(
        [&] {
            return activeScene() == "GeneratorGamePlay" && WordSearchGenerator::Instance() &&
                   WordSearchGenerator::Instance()->Built() && !overlayShown();
        },
        60 * 5));
    EXPECT_EQ(Generator::CurrentDifficulty(), DifficultyLecvel::MEDIUM)
        << "readable once the entry screen is gone";
    std::vector<std::string> words = WordSearchGenerator::Instance()->questionArray;
    std::sort(words.begin(), words.end());
    EXPECT_THAT(words, ElementsAre("BALL", "DAD", "GARDEN", "MOM", "PUPPY", "SUNNY", "TEDDY"));

    // Back on the entry screen the words typed are still there, to change one and play again.
    pressBack();
    ASSERT_TRUE(
        h.StepUntil([&] { return activeScene() == "GeneratorMedium" && entry() && !loading(); }, 60 * 5));
    std::vector<std::string> shown;
    for (const auto& f : entry()->userEntries) shown.push_back(f->text);
    EXPECT_THAT(shown, ElementsAre("Mom", "Dad", "Teddy", "Puppy", "Ball", "Garden", "Sunny"));
    EXPECT_FALSE(h.Log().ContainsError(""));
    // The other difficulties keep their own.
    OpenEntry("GeneratorEasy");
    for (const auto& f : entry()->userEntries) EXPECT_EQ(f->text, "");
}

}  // namespace

// "Change the words" on the notice keeps the entry screen with what was typed, and publishes nothing; the
// notice speaks the device's language (one language a run: the plugin reads it when it starts).
class WordEntryNotice : public WordEntryScreen, public ::testing::WithParamInterface<std::array<const char*, 3>> {
protected:
    void SetUp() override {
        BrelkPlugin::Localization::SystemLanguage::SetOverride(GetParam()[0]);
        WordEntryScreen::SetUp();
    }
    void TearDown() override {
        WordEntryScreen::TearDown();
        BrelkPlugin::Localization::SystemLanguage::SetOverride("English");
    }
};

TEST_P(WordEntryNotice, LetsTheWordsBeChangedInTheDevicesLanguage) {
    const auto [language, title, firstLine] = GetParam();
    Generator::ForgetTypedTexts();
    const std::vector<std::string> previous{"earlier", "words"};
    Generator::finalUserInputs = previous;
    OpenEntry("GeneratorEasy");
    typeAll({"dad7", "mom", "sun", "mom", "hen"});
    submit();
    h.Step(2);
    auto open = NativeAlertView::OpenDialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Title(), title);
    EXPECT_EQ(open[0]->Message().rfind(firstLine, 0), 0u) << open[0]->Message();
    EXPECT_NE(open[0]->Message().find("4"), std::string::npos) << "the repeated word's box is named";
    tap(open[0]->ButtonObject(1));
    h.StepSeconds(3);
    EXPECT_TRUE(NativeAlertView::OpenDialogs().empty());
    EXPECT_EQ(activeScene(), "GeneratorEasy");
    EXPECT_EQ(Generator::finalUserInputs, previous);
    EXPECT_EQ(field(0)->text, "dad7");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WordEntryNotice,
    ::testing::Values(std::array<const char*, 3>{"English", "Before the puzzle is made", "Box 1: \"dad7\" becomes \"dad\""},
                      std::array<const char*, 3>{"French", "Avant de faire la grille",
                                                 "Case 1 : \u00ab dad7 \u00bb devient \u00ab dad \u00bb"},
                      std::array<const char*, 3>{"Spanish", "Antes de hacer la sopa de letras",
                                                 "Casilla 1: \u00abdad7\u00bb pasa a ser \u00abdad\u00bb"}));

TEST_F(WordEntryScreen, TypedWordsStayWhenTheScreenTurnsAndTheFieldsTakeColumnsInLandscape) {
    h.Backend().SetScreenSize({1080, 1920});
    OpenEntry("GeneratorHard");
    Generator* before = entry();
    typeInto(0, "OWL");
    typeInto(8, "WOMBATWW");
    tap(field(4)->gameObject);
    h.TypeText("CA");
    ASSERT_TRUE(field(4)->IsFocused());

    auto rectOf = [](engine::GameObject* g) { return g->GetComponent<engine::RectTransform>()->GetScreenRect(); };
    for (engine::Vector2Int screen : {engine::Vector2Int{1920, 1080}, engine::Vector2Int{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        h.Backend().SetScreenSize(screen);
        h.Step(2);
        ASSERT_EQ(entry(), before) << "the screen was built again";
        EXPECT_EQ(field(0)->text, "OWL");
        EXPECT_EQ(field(8)->text, "WOMBATWW");
        EXPECT_EQ(field(4)->text, "CA");
        EXPECT_TRUE(field(4)->IsFocused()) << "the field being typed in lost the typing";
        const bool wide = screen.x > screen.y;
        const engine::Rect submit = rectOf(engine::GameObject::Find("SubmitButton"));
        for (size_t i = 0; i < 9; ++i) {
            const engine::Rect r = rectOf(field(i)->gameObject);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.x && r.yMax() <= screen.y) << "field " << i + 1;
            EXPECT_FALSE(r.Overlaps(submit)) << "field " << i + 1;
            if (i > 0) EXPECT_FALSE(r.Overlaps(rectOf(field(i - 1)->gameObject))) << "field " << i + 1;
        }
        // Landscape: the first fields on the left, the last on the right; portrait: one column.
        const float left = rectOf(field(0)->gameObject).x, last = rectOf(field(8)->gameObject).x;
        if (wide)
            EXPECT_GT(last, left + screen.x / 2.f);
        else
            EXPECT_FLOAT_EQ(last, left);
        // Every field a finger's size, the long word of wide letters inside its field.
        const auto problems = testsupport::CheckShape(h);
        EXPECT_TRUE(problems.empty()) << testsupport::Describe(problems);
    }
    h.TypeText("T");
    EXPECT_EQ(field(4)->text, "CAT");
}
