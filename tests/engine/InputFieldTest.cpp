// A text field: focus by click, typing up to the character limit, deleting, ending the edit.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::DesignPoint;
using testing::MakeCanvas;
using testing::MakeImage;
using testing::MakeUI;

// Drives a text field with simulated taps, text and keys, then checks the text, focus, caret,
// placeholder and the reported events. Each test calls Build first, which wires the label, hint
// and caret to the field and steps one frame. The listeners append to changes and ended, so a test
// can check how often an event fired as well as its value. Typing has an effect only after a tap
// has given the field the focus, and a Return or a press elsewhere ends the edit.
class Field : public ::testing::Test {
protected:
    void Build(int limit) {
        h.BuildScene([&, limit](Scene&) {
            Canvas* canvas = MakeCanvas();
            Image* box = MakeImage("Field", canvas->gameObject, {0, 0}, {600, 140});
            field = box->gameObject->AddComponent<InputField>();
            field->characterLimit = limit;
            auto* label = MakeUI("Text", box->gameObject, {}, {})->gameObject->AddComponent<Text>();
            label->GetRectTransform()->Stretch();
            field->textComponent = label;
            auto* hint = MakeUI("Placeholder", box->gameObject, {}, {})->gameObject->AddComponent<Text>();
            hint->text = "Your name";
            field->placeholder = hint;
            auto* bar = MakeImage("Caret", label->gameObject, {0, 0}, {6, 60});
            field->caret = bar;
            field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
            field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
        });
        h.Step();
    }
    // Declared before the harness: the field reports its last edit while the harness tears the scene down.
    std::vector<std::string> changes, ended;
    Harness h;
    InputField* field = nullptr;
};

TEST_F(Field, TypesOnlyWhenFocusedAndUpToTheLimit) {
    Build(5);
    h.TypeText("NO");
    EXPECT_EQ(field->text, "") << "not focused yet";
    h.Tap(DesignPoint(0, 0));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), field->gameObject);
    h.TypeText("HEL");
    // Only "LO" still fits after "HEL" with a limit of 5, and the rest is dropped. The whole call
    // reports one change, not one for each letter.
    h.TypeText("LO WORLD");
    EXPECT_EQ(field->text, "HELLO");
    EXPECT_EQ(changes, (std::vector<std::string>{"HEL", "HELLO"}));
    h.TypeText("!");
    EXPECT_EQ(changes.size(), 2u) << "nothing changes at the limit";
    h.PressKey(KeyCode::Backspace);
    EXPECT_EQ(field->text, "HELL");
    // One place is free after the Backspace, and P takes it. The newline and tab add nothing.
    h.TypeText("P\n\t");
    EXPECT_EQ(field->text, "HELLP") << "control characters are not typed";
    EXPECT_EQ(field->textComponent->text, "HELLP");
    EXPECT_FALSE(h.Find("Placeholder")->ActiveSelf());
    h.PressKey(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"HELLP"}));
    EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
}

// The caret blinks after the text while the field has the focus, steady for a moment after each key, and
// follows the text as it grows.
TEST_F(Field, CaretBlinksAfterTheTextWhileFocused) {
    // A limit of 0 means no limit.
    Build(0);
    // Left alignment puts the empty text's start at the label's left edge, which is what the caret
    // position is compared with.
    field->textComponent->alignment = TextAnchor::MiddleLeft;
    GameObject* caret = h.Find("Caret");
    ASSERT_NE(caret, nullptr);
    h.Step();
    EXPECT_FALSE(caret->ActiveSelf()) << "no caret without the focus";
    h.Tap(DesignPoint(0, 0));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(caret->ActiveSelf());
    // Keeps the caret's x in the empty field as the reference for how far typing moves it.
    const float empty = caret->GetComponent<RectTransform>()->GetScreenRect().x;
    const float left = field->textComponent->GetRectTransform()->GetScreenRect().x;
    EXPECT_NEAR(empty, left, 20) << "at the start of an empty field";
    h.StepSeconds(0.6);
    EXPECT_FALSE(caret->ActiveSelf()) << "blinks off after half a period";
    h.StepSeconds(0.5);
    EXPECT_TRUE(caret->ActiveSelf()) << "and on again";
    // Moves further into the blink cycle before typing, so the caret is not checked right after
    // the tap.
    h.StepSeconds(0.3);
    h.TypeText("MOON");
    EXPECT_TRUE(caret->ActiveSelf()) << "steady right after a key";
    const float after = caret->GetComponent<RectTransform>()->GetScreenRect().x;
    // Compares against a margin rather than an exact width, so the check does not depend on the
    // precise widths of the letters.
    EXPECT_GT(after, empty + 60) << "after the letters typed";
    h.TypeText("S");
    EXPECT_GT(caret->GetComponent<RectTransform>()->GetScreenRect().x, after) << "moves on with the text";
    h.PressKey(KeyCode::Return);
    EXPECT_FALSE(caret->ActiveSelf()) << "gone with the focus";
}

TEST_F(Field, LimitCountsCharactersNotBytes) {
    Build(3);
    h.Tap(DesignPoint(0, 0));
    // Each of these letters takes two bytes in UTF-8. Three of them are six bytes, so a limit
    // counted in bytes would stop within the second letter.
    h.TypeText("ÄÖÜß");
    EXPECT_EQ(field->text, "ÄÖÜ");
    // Must remove both bytes of the last letter, or a broken sequence would be left behind.
    h.PressKey(KeyCode::Backspace);
    EXPECT_EQ(field->text, "ÄÖ");
    // Text set from code is cut to the limit too, not just typed text.
    field->SetText("abcdef");
    EXPECT_EQ(field->text, "abc");
}

TEST_F(Field, PressElsewhereEndsTheEditAndEmptyShowsThePlaceholder) {
    Build(0);
    h.Tap(DesignPoint(0, 0));
    h.TypeText("CAT");
    h.PressKey(KeyCode::Backspace);
    h.PressKey(KeyCode::Backspace);
    h.PressKey(KeyCode::Backspace);
    // A fourth Backspace after three letters: on empty text it must do nothing.
    h.PressKey(KeyCode::Backspace);  // nothing left to delete
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(h.Find("Placeholder")->ActiveSelf());
    // The field is 140 units high around the centre, so 600 up is well outside it.
    h.Tap(DesignPoint(0, 600));
    EXPECT_FALSE(field->IsFocused());
    // The edit is reported once, even though the final text is empty.
    EXPECT_EQ(ended, (std::vector<std::string>{""}));
    // The focus is gone, so this typing must not reach the field.
    h.TypeText("DOG");
    EXPECT_EQ(field->text, "");
}

}  // namespace
}  // namespace engine
