#pragma once
// A one-line text field. A click focuses it (the backend's text input goes on); typed text is appended up
// to characterLimit characters (0: no limit), Backspace deletes the last character, Return or a press
// elsewhere ends the edit (onEndEdit) and the backend's text input goes off. textComponent shows the text
// (markup shown as typed), placeholder is shown while the text is empty. caret, when there is one (a thin
// graphic on a child of the text's object), blinks just after the text while the field has the focus,
// steady for a moment after each key.
#include <string>

#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    std::unique_ptr<Component> Clone() const override;

    std::string text;
    int characterLimit = 0;  // in characters (code points); 0: none
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<Graphic> caret;
    float caretBlinkPeriod = 1.0f;  // seconds: shown for the first half, hidden for the second
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Whether the caret is shown now.
    bool CaretVisible() const;
    // Sets the text (cut to the limit), calling onValueChanged when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Sync();
    void PlaceCaret();
    bool focused_ = false;
    double caretSince_ = 0;  // when the caret last started a blink (focus, a key)
    std::optional<std::vector<int>> textPath_, placeholderPath_, caretPath_;
};

// Number of UTF-8 characters (code points) in s.
int Utf8Length(const std::string& s);
// The first n characters of s.
std::string Utf8Prefix(const std::string& s, int n);

}  // namespace engine
