#pragma once
// A one-line text field. A click focuses it (the backend's text input goes on); typed text is appended up
// to characterLimit characters (0: no limit), Backspace deletes the last character, Return or a press
// elsewhere ends the edit (onEndEdit) and the backend's text input goes off. textComponent shows the text
// (markup shown as typed), placeholder is shown while the text is empty.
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
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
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
    bool focused_ = false;
    std::optional<std::vector<int>> textPath_, placeholderPath_;
};

// Number of UTF-8 characters (code points) in s.
int Utf8Length(const std::string& s);
// The first n characters of s.
std::string Utf8Prefix(const std::string& s, int n);

}  // namespace engine
