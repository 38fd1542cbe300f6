// The parental gate, driven by presses on its keys: when the check starts, presses during a check,
// the outcome reported exactly once, and the answer label's colour and shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/ui/UIManager.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace {

using BrelkPlugin::UI::Parentalgate::ParentalGate;

class ParentalGateTest : public ::testing::Test {
protected:
    // Opens the gate for num1 + num2 and lets it start.
    ParentalGate* Open(int num1, int num2) {
        gateRef = BrelkPlugin::PluginManager::Instance()->UI()->showParentalDialog(num1, num2, [this](bool ok) {
            outcomes.push_back(ok);
        });
        scene.harness.Step();
        return gateRef.Get();
    }
    ParentalGate* Gate() { return gateRef.Get(); }

    engine::Vector2 Where(const std::string& path) {
        engine::Transform* t = Gate()->transform->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject->GetComponent<engine::RectTransform>()->GetScreenRect().center() : engine::Vector2{};
    }
    void PressKey(char digit) { scene.harness.Tap(Where(std::string("Panel/Keys/") + digit)); }
    void PressClose() { scene.harness.Tap(Where("Panel/Close")); }
    std::string Message() { return Gate()->message ? Gate()->message->text : "(no message line)"; }
    float KeysAlpha() {
        engine::Transform* keys = Gate()->transform->Find("Panel/Keys");
        auto* group = keys ? keys->gameObject->GetComponent<engine::CanvasGroup>() : nullptr;
        return group ? group->alpha : 1;
    }

    // Types an answer of the right length that is wrong (without waiting for its check).
    void StartWrongAnswer() {
        const std::string right = Gate()->answer;
        for (size_t i = 0; i < right.size(); ++i) PressKey(right[0] == '9' ? '8' : '9');
        ASSERT_TRUE(Gate()->IsChecking());
    }
    // A wrong answer, through its check and shake.
    void TypeWrong() {
        StartWrongAnswer();
        ASSERT_TRUE(scene.harness.StepUntil([&] { return !Gate()->IsChecking(); }));
    }
    void TypeRight() {
        for (char d : Gate()->answer) PressKey(d);
        scene.harness.StepSeconds(1.1);
    }
    // Steps through the keypad's rest, with a key pressed every second that must be ignored; returns
    // the rest's length in game time.
    double RestLength() {
        const double from = engine::Time::TimeSinceStart();
        const std::string question = Gate()->QuestionLabel()->text;
        while (Gate()->IsResting() && engine::Time::TimeSinceStart() - from < 3600) {
            EXPECT_EQ(Message(), "Ask a grown-up to help.");
            PressKey('1');
            if (Gate()->IsResting()) EXPECT_EQ(Gate()->Typed(), "") << "a key taken during the rest";
            scene.harness.StepUntil([&] { return !Gate()->IsResting(); }, 60);
        }
        EXPECT_EQ(Gate()->QuestionLabel()->text, question);
        EXPECT_EQ(Message(), "Type the answer with the keys.");
        return engine::Time::TimeSinceStart() - from;
    }

    plugintest::PluginScene scene;
    engine::Ref<ParentalGate> gateRef;
    std::vector<bool> outcomes;
};

TEST(ParentalGateQuestionTest, AsksForAProductWithTheNumbersAsWordsInTheDevicesLanguage) {
    struct Case {
        const char* language;
        int num1, num2;
        const char* question;
        const char* answer;
    };
    const Case cases[] = {
        {"English", 4, 8, "What is seven times twelve?", "84"},
        {"French", 4, 5, "Combien font sept fois neuf\u00A0?", "63"},  // a space that does not break
        {"Spanish", 2, 6, "¿Cuánto es cinco por diez?", "50"},
        {"German", 1, 2, "What is four times six?", "24"},
        // 3 × 4 = 12 would be the keys 1, 2 pressed in a row: the second number grows to five.
        {"English", 0, 0, "What is three times five?", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        plugintest::PluginScene scene({}, c.language);
        auto* gate = BrelkPlugin::PluginManager::Instance()->UI()->showParentalDialog(c.num1, c.num2, [](bool) {});
        ASSERT_NE(gate, nullptr);
        scene.harness.Step();
        EXPECT_EQ(gate->QuestionLabel()->text, c.question);
        EXPECT_EQ(gate->answer, c.answer);
    }
}

// Every caller's numbers, in each of the game's languages: the question is written in words (no digit
// a child could copy), names two numbers whose product is the answer, and the answer has two or three
// digits that are not keys in a row (up, down, or one key again and again).
TEST(ParentalGateQuestionTest, EveryCallersNumbersAskInWordsForAnAnswerOfTwoOrThreeDigits) {
    struct Caller {
        const char* who;
        int lo1, hi1, lo2, hi2;
    };
    const Caller callers[] = {
        {"more-apps link", 1, 4, 1, 8},       {"cross-promotion click", 1, 4, 1, 8},
        {"cross-promotion page link", 1, 4, 1, 8}, {"word-pack shop card", 1, 4, 1, 8},
        {"privacy panel links", 0, 8, 0, 8},  {"rewarded advert", 0, 8, 0, 8},
        {"rating panel", 0, 8, 0, 8},         {"settings panel", 0, 8, 0, 8},
        {"feedback form", 0, 8, 0, 8},
    };
    struct Language {
        const char* name;
        const char* before;
        const char* between;
        const char* after;
        std::vector<std::string> words;  // three to twelve
    };
    const Language languages[] = {
        {"English", "What is ", " times ", "?",
         {"three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"}},
        {"French", "Combien font ", " fois ", "\u00A0?",
         {"trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze", "douze"}},
        {"Spanish", "¿Cuánto es ", " por ", "?",
         {"tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez", "once", "doce"}},
    };
    auto keysInARow = [](const std::string& a) {
        bool up = true, down = true, same = true;
        for (size_t i = 1; i < a.size(); ++i) {
            up = up && (a[i] - '0') == (a[i - 1] - '0' + 1) % 10;
            down = down && (a[i - 1] - '0') == (a[i] - '0' + 1) % 10;
            same = same && a[i] == a[i - 1];
        }
        return up || down || same;
    };
    using BrelkPlugin::UI::UIManager;
    for (const Language& lang : languages) {
        SCOPED_TRACE(lang.name);
        plugintest::PluginScene scene({}, lang.name);
        for (const Caller& c : callers)
            for (int n1 = c.lo1; n1 <= c.hi1; ++n1)
                for (int n2 = c.lo2; n2 <= c.hi2; ++n2) {
                    SCOPED_TRACE(std::string(c.who) + " " + std::to_string(n1) + "," + std::to_string(n2));
                    const std::string q = UIManager::ParentalQuestion(n1, n2);
                    const std::string a = UIManager::ParentalAnswer(n1, n2);
                    EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << q;
                    ASSERT_GE(a.size(), 2u);
                    ASSERT_LE(a.size(), 3u);
                    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos) << a;
                    EXPECT_NE(a[0], '0') << a;
                    EXPECT_FALSE(keysInARow(a)) << a;
                    int asked = 0;  // the pairs of number words the question can be read as
                    for (int x = 0; x < 10; ++x)
                        for (int y = 0; y < 10; ++y)
                            if (q == lang.before + lang.words[x] + lang.between + lang.words[y] + lang.after) {
                                ++asked;
                                EXPECT_EQ(std::to_string((x + 3) * (y + 3)), a) << q;
                            }
                    EXPECT_EQ(asked, 1) << q;
                }
    }
}

TEST_F(ParentalGateTest, RightAnswerTurnsGreenAndReportsTrueOnce) {
    ASSERT_NE(Open(4, 8), nullptr);  // seven times twelve
    PressKey('8');
    EXPECT_EQ(Gate()->Typed(), "8");
    EXPECT_FALSE(Gate()->IsChecking());
    PressKey('4');
    EXPECT_TRUE(Gate()->IsChecking());  // the answer's length reached
    PressKey('5');                      // ignored during the check
    EXPECT_EQ(Gate()->Typed(), "84");
    EXPECT_EQ(Gate()->AnswerLabel()->text, "84");

    scene.harness.StepSeconds(0.5);
    ASSERT_NE(Gate(), nullptr);
    EXPECT_EQ(Gate()->AnswerLabel()->color, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(outcomes.empty());
    scene.harness.StepSeconds(0.6);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Gate(), nullptr);  // the panel is gone
    scene.harness.StepSeconds(2);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(ParentalGateTest, WrongAnswerShakesRestoresTheColourAndClears) {
    ASSERT_NE(Open(3, 4), nullptr);  // six times eight
    engine::Text* label = Gate()->AnswerLabel();
    ASSERT_NE(label, nullptr);
    const engine::Color before{0.123f, 0.456f, 0.789f, 0.5f};
    label->color = before;
    auto* rect = label->GetComponent<engine::RectTransform>();
    const engine::Vector2 rest = rect->anchoredPosition;

    PressKey('9');
    PressKey('9');  // two characters, as many as the answer has: the check starts
    EXPECT_TRUE(Gate()->IsChecking());
    scene.harness.StepSeconds(0.5);
    EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));

    float leftmost = rest.x, rightmost = rest.x;
    int frames = 0;
    while (Gate() && Gate()->IsChecking() && frames < 200) {
        scene.harness.Step();
        leftmost = std::min(leftmost, rect->anchoredPosition.x);
        rightmost = std::max(rightmost, rect->anchoredPosition.x);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, rest.y);
        ++frames;
    }
    EXPECT_NEAR(rightmost - rest.x, 10, 0.1);
    EXPECT_NEAR(rest.x - leftmost, 10, 0.1);
    // 26 frames of shaking, then 0.5 s at rest.
    EXPECT_GE(frames, 26 + 29);
    EXPECT_LE(frames, 26 + 32);

    ASSERT_NE(Gate(), nullptr);
    EXPECT_EQ(rect->anchoredPosition, rest);
    for (auto [got, want] : {std::pair{label->color.r, before.r}, {label->color.g, before.g}, {label->color.b, before.b},
                             {label->color.a, before.a}}) {
        EXPECT_FLOAT_EQ(got, std::round(want * 255) / 255);
        EXPECT_NEAR(got, want, 0.5 / 255 + 1e-6);
    }
    EXPECT_EQ(Gate()->Typed(), "");
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(outcomes.empty());

    PressKey('4');
    PressKey('8');
    scene.harness.StepSeconds(1.1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(ParentalGateTest, CloseReportsFalseOnceEvenDuringACheck) {
    struct Case {
        const char* what;
        const char* typed;
    };
    for (const Case& c : {Case{"closed before typing", ""}, Case{"closed during the check of a right answer", "84"}}) {
        SCOPED_TRACE(c.what);
        outcomes.clear();
        ASSERT_NE(Open(4, 8), nullptr);
        for (const char* d = c.typed; *d; ++d) PressKey(*d);
        scene.harness.StepSeconds(0.6);  // a right answer would be green now
        scene.harness.Tap(Where("Panel/Close"));
        scene.harness.StepSeconds(2);
        EXPECT_EQ(outcomes, std::vector<bool>{false});
        EXPECT_EQ(Gate(), nullptr);
    }
}

}  // namespace

namespace {

// A gate that goes with its screen (a change of scene under it) reports false, once: its caller is
// never left waiting.
TEST_F(ParentalGateTest, GateGoneWithItsScreenReportsFalseOnce) {
    ASSERT_NE(Open(2, 3), nullptr);
    // 2 + 3 has a one-digit answer, so this press starts the check of a right answer and the scene
    // is replaced while it runs. The result must still be false.
    PressKey('5');
    scene.harness.BuildScene([](engine::Scene&) {});
    scene.harness.StepSeconds(2);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

}  // namespace

namespace {

// The keypad rests after the third wrong answer in a row: 30 s with the keys ignored and the message
// line asking for a grown-up, the question kept; each further wrong answer doubles the rest, up to ten
// minutes. The handler hears nothing meanwhile.
TEST_F(ParentalGateTest, ThirdWrongAnswerRestsTheKeypadAndEachFurtherOneDoublesTheRest) {
    ASSERT_NE(Open(4, 8), nullptr);
    const std::string question = Gate()->QuestionLabel()->text;
    EXPECT_EQ(Message(), "Type the answer with the keys.");
    for (int wrong = 1; wrong <= 2; ++wrong) {
        TypeWrong();
        EXPECT_FALSE(Gate()->IsResting()) << "after wrong answer " << wrong;
        EXPECT_EQ(Message(), "Type the answer with the keys.");
    }
    TypeWrong();
    ASSERT_TRUE(Gate()->IsResting());
    EXPECT_EQ(Message(), "Ask a grown-up to help.");
    EXPECT_LT(KeysAlpha(), 0.5f) << "the resting keys are faded";
    scene.harness.StepSeconds(29.8);
    PressKey('8');
    PressKey('4');  // the right answer, in the rest
    EXPECT_EQ(Gate()->Typed(), "");
    EXPECT_FALSE(Gate()->IsChecking());
    EXPECT_EQ(Gate()->QuestionLabel()->text, question);
    scene.harness.StepSeconds(0.3);
    EXPECT_FALSE(Gate()->IsResting());
    EXPECT_EQ(Message(), "Type the answer with the keys.");
    EXPECT_EQ(KeysAlpha(), 1);

    for (double rest : {60.0, 120.0, 240.0, 480.0, 600.0, 600.0}) {
        SCOPED_TRACE(rest);
        TypeWrong();
        ASSERT_TRUE(Gate()->IsResting());
        EXPECT_NEAR(RestLength(), rest, 3.0 / 60);
    }
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(Gate()->QuestionLabel()->text, question);
}

// The rest belongs to the run, not to one panel: closing the gate (even during the check of the third
// wrong answer) and opening another leaves the keypad resting for what is left; a right answer starts
// the count again. Each gate's handler hears once.
TEST_F(ParentalGateTest, TheRestOutlastsClosingAndReopeningAndARightAnswerEndsIt) {
    ASSERT_NE(Open(4, 8), nullptr);
    TypeWrong();
    TypeWrong();
    StartWrongAnswer();
    PressClose();  // during the check: the wrong answer counts all the same
    scene.harness.Step();
    EXPECT_EQ(outcomes, std::vector<bool>{false});

    ASSERT_NE(Open(2, 6), nullptr);
    EXPECT_TRUE(Gate()->IsResting());
    EXPECT_EQ(Message(), "Ask a grown-up to help.");
    EXPECT_EQ(Gate()->QuestionLabel()->text, "What is five times ten?");
    PressKey('5');
    EXPECT_EQ(Gate()->Typed(), "");
    scene.harness.StepSeconds(20);
    PressClose();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));

    ASSERT_NE(Open(2, 6), nullptr);
    EXPECT_NEAR(RestLength(), 10, 0.2);
    TypeRight();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));

    ASSERT_NE(Open(4, 8), nullptr);
    TypeWrong();
    TypeWrong();
    EXPECT_FALSE(Gate()->IsResting()) << "the right answer started the count again";
    TypeWrong();
    EXPECT_NEAR(RestLength(), 30, 3.0 / 60);
    PressClose();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true, false}));
}

// A child who cannot read the question presses the keys in order, 0, 1, 2, ..., five presses a second,
// and now and then closes the gate and opens another with the numbers the callers draw: in an hour of
// game time the gate never lets it through, and every gate's handler hears exactly once.
TEST_F(ParentalGateTest, AChildPressingTheKeysInOrderForAnHourNeverGetsThrough) {
    int opened = 0, checks = 0, presses = 0;
    char key = '0';
    const double start = engine::Time::TimeSinceStart();
    while (engine::Time::TimeSinceStart() - start < 3600) {
        if (!Gate()) {
            ASSERT_NE(Open(opened % 9, (opened * 5 + 2) % 9), nullptr);
            ++opened;
        }
        const bool wasChecking = Gate()->IsChecking();
        PressKey(key);
        key = key == '9' ? '0' : static_cast<char>(key + 1);
        if (!wasChecking && Gate()->IsChecking()) ++checks;
        scene.harness.Step(10);
        if (++presses % 40 == 0) {
            PressClose();
            scene.harness.Step();
        }
    }
    scene.harness.StepSeconds(2);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), true), 0);
    if (Gate()) PressClose();
    EXPECT_EQ(static_cast<int>(outcomes.size()), opened) << "each gate reported once";
    EXPECT_GE(checks, 3) << "the child's keys reached the gate";
    EXPECT_GT(opened, 10);
}

}  // namespace

namespace {

// The screen's rectangle holds r.
bool OnScreen(const engine::Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.xMax() <= engine::Screen::Width() && r.yMax() <= engine::Screen::Height();
}

}  // namespace

TEST_F(ParentalGateTest, AnOpenGateKeepsWhatWasTypedWhenTheScreenTurnsAndFitsEitherWay) {
    scene.harness.Backend().SetScreenSize({1080, 1920});
    scene.harness.Step();
    ASSERT_NE(Open(7, 8), nullptr);
    PressKey(Gate()->answer[0]);
    ASSERT_EQ(Gate()->Typed(), Gate()->answer.substr(0, 1));

    for (engine::Vector2Int screen : {engine::Vector2Int{1920, 1080}, engine::Vector2Int{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        scene.harness.Backend().SetScreenSize(screen);
        scene.harness.Step(2);
        ASSERT_NE(Gate(), nullptr) << "the gate closed on the turn";
        EXPECT_EQ(Gate()->Typed(), Gate()->answer.substr(0, 1));
        auto rect = [&](const std::string& path) {
            return Gate()->transform->Find(path)->gameObject->GetComponent<engine::RectTransform>()->GetScreenRect();
        };
        EXPECT_TRUE(OnScreen(rect("Panel"))) << "the panel does not fit the screen";
        // Keys and Close stay full-size targets (one unit a pixel at these sizes) and clear of each other.
        const engine::Rect keys = rect("Panel/Keys"), close = rect("Panel/Close");
        EXPECT_GE(rect("Panel/Keys/5").height, 140.f);
        EXPECT_GE(close.height, 140.f);
        EXPECT_FALSE(keys.Overlaps(close));
    }
    // The keys answer where they are in landscape: the rest of the answer passes the gate.
    scene.harness.Backend().SetScreenSize({1920, 1080});
    scene.harness.Step(2);
    for (size_t i = 1; i < Gate()->answer.size(); ++i) PressKey(Gate()->answer[i]);
    scene.harness.StepSeconds(1.1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}
