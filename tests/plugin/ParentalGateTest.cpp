// The parental gate, driven by presses on its keys: when the check starts, presses during a check,
// the outcome reported exactly once, and the answer label's colour and shake.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PluginTestSupport.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plugin/ui/UIManager.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace {

using BrelkPlugin::UI::Parentalgate::ParentalGate;

// Opens a gate for a sum, types on its keys by tapping their screen positions, and steps time
// through the check that follows. The check starts by itself once as many digits are typed as the
// answer has. The gate's callback appends to a list, so both a missing and a repeated report show
// up. The gate is held through a reference that reads as null once it has gone, which is how the
// tests see it close.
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

    // Needs an open gate, since Gate() is dereferenced unchecked. A missing path is recorded as a
    // failure and yields the zero vector, because a function that returns a value can't use
    // ASSERT.
    engine::Vector2 Where(const std::string& path) {
        engine::Transform* t = Gate()->transform->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject->GetComponent<engine::RectTransform>()->GetScreenRect().center() : engine::Vector2{};
    }
    void PressKey(char digit) { scene.harness.Tap(Where(std::string("Panel/Keys/") + digit)); }

    plugintest::PluginScene scene;
    engine::Ref<ParentalGate> gateRef;
    std::vector<bool> outcomes;
};

// A plain TEST, not the fixture, because each case builds its own scene with its own device
// language. The German case expects the English question.
TEST(ParentalGateQuestionTest, AsksWithTheNumbersAsWordsInTheDevicesLanguage) {
    struct Case {
        const char* language;
        int num1, num2;
        const char* question;
    };
    const Case cases[] = {
        {"English", 4, 8, "What is four plus eight?"},
        {"French", 7, 0, "Combien font sept plus zéro ?"},
        {"Spanish", 3, 6, "¿Cuánto es tres más seis?"},
        {"German", 1, 2, "What is one plus two?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        plugintest::PluginScene scene({}, c.language);
        auto* gate = BrelkPlugin::PluginManager::Instance()->UI()->showParentalDialog(c.num1, c.num2, [](bool) {});
        ASSERT_NE(gate, nullptr);
        scene.harness.Step();
        EXPECT_EQ(gate->QuestionLabel()->text, c.question);
        EXPECT_EQ(gate->answer, std::to_string(c.num1 + c.num2));
    }
}

TEST_F(ParentalGateTest, RightAnswerTurnsGreenAndReportsTrueOnce) {
    ASSERT_NE(Open(4, 8), nullptr);
    PressKey('1');
    EXPECT_EQ(Gate()->Typed(), "1");
    EXPECT_FALSE(Gate()->IsChecking());
    PressKey('2');
    EXPECT_TRUE(Gate()->IsChecking());  // the answer's length reached
    PressKey('5');                      // ignored during the check
    EXPECT_EQ(Gate()->Typed(), "12");
    EXPECT_EQ(Gate()->AnswerLabel()->text, "12");

    // The outcome comes after the colour: at 0.5 s the label is green with nothing reported, and
    // by 1.1 s the callback has run and the gate is gone.
    scene.harness.StepSeconds(0.5);
    ASSERT_NE(Gate(), nullptr);
    EXPECT_EQ(Gate()->AnswerLabel()->color, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(outcomes.empty());
    scene.harness.StepSeconds(0.6);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Gate(), nullptr);  // the panel is gone
    // Two more seconds give a second report time to appear.
    scene.harness.StepSeconds(2);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(ParentalGateTest, WrongAnswerShakesRestoresTheColourAndClears) {
    ASSERT_NE(Open(3, 4), nullptr);
    engine::Text* label = Gate()->AnswerLabel();
    ASSERT_NE(label, nullptr);
    // Channel values that don't fall on whole 255ths, so the comparison after the shake can tell a
    // restored colour from a default one and shows the rounding.
    const engine::Color before{0.123f, 0.456f, 0.789f, 0.5f};
    label->color = before;
    auto* rect = label->GetComponent<engine::RectTransform>();
    // The resting position has to be read before the shake moves the label.
    const engine::Vector2 rest = rect->anchoredPosition;

    PressKey('9');  // one character: the check starts at once
    EXPECT_TRUE(Gate()->IsChecking());
    scene.harness.StepSeconds(0.5);
    EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));

    float leftmost = rest.x, rightmost = rest.x;
    int frames = 0;
    // The limit of 200 frames ends the loop if the check never finishes; the frame bounds below
    // would then fail.
    while (Gate() && Gate()->IsChecking() && frames < 200) {
        scene.harness.Step();
        leftmost = std::min(leftmost, rect->anchoredPosition.x);
        rightmost = std::max(rightmost, rect->anchoredPosition.x);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, rest.y);
        ++frames;
    }
    // The label swings 10 units to each side of its resting place, and only along x.
    EXPECT_NEAR(rightmost - rest.x, 10, 0.1);
    EXPECT_NEAR(rest.x - leftmost, 10, 0.1);
    // 26 frames of shaking, then 0.5 s at rest.
    EXPECT_GE(frames, 26 + 29);
    EXPECT_LE(frames, 26 + 32);

    ASSERT_NE(Gate(), nullptr);
    EXPECT_EQ(rect->anchoredPosition, rest);
    // The colour comes back rounded to 8 bits per channel. Red 0.123 * 255 = 31.365 becomes 31 /
    // 255, about 0.1216, which is within half a step of the original.
    for (auto [got, want] : {std::pair{label->color.r, before.r}, {label->color.g, before.g}, {label->color.b, before.b},
                             {label->color.a, before.a}}) {
        EXPECT_FLOAT_EQ(got, std::round(want * 255) / 255);
        EXPECT_NEAR(got, want, 0.5 / 255 + 1e-6);
    }
    EXPECT_EQ(Gate()->Typed(), "");
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(outcomes.empty());

    // A wrong answer leaves the gate open and reports nothing, so the right digit can still be
    // typed into the same gate and gives the only outcome.
    PressKey('7');
    scene.harness.StepSeconds(1.1);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(ParentalGateTest, CloseReportsFalseOnceEvenDuringACheck) {
    struct Case {
        const char* what;
        const char* typed;
    };
    for (const Case& c : {Case{"closed before typing", ""}, Case{"closed during the check of a right answer", "12"}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, so the first case's outcome has to go before the second
        // gate opens.
        outcomes.clear();
        ASSERT_NE(Open(4, 8), nullptr);
        for (const char* d = c.typed; *d; ++d) PressKey(*d);
        // For "12" this falls inside the check, after the colour change but before true would be
        // reported. For the empty text no key is pressed and the gate just waits.
        scene.harness.StepSeconds(0.6);  // a right answer would be green now
        scene.harness.Tap(Where("Panel/Close"));
        // Long enough for the interrupted check to have run out, so a late true would appear after
        // the false.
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
