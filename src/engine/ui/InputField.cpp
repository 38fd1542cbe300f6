#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ObjectPath.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8Prefix(const std::string& s, int n) {
    if (n <= 0) return {};
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

namespace {
// Removes the last character (code point).
void popLast(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Keeps printable text: no control characters (a pasted newline or tab ends up as nothing).
std::string printable(const std::string& in) {
    std::string out;
    for (unsigned char c : in)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    return out;
}

void setTextInput(bool on) {
    if (Engine* e = Engine::Current()) e->GetBackend().SetTextInput(on);
}
}  // namespace

std::unique_ptr<Component> InputField::Clone() const {
    auto copy = std::make_unique<InputField>(*this);
    copy->RebaseReferencesFrom(*this);
    copy->focused_ = false;
    copy->textPath_ = ObjectPath::Of(gameObject, textComponent);
    copy->placeholderPath_ = ObjectPath::Of(gameObject, placeholder);
    return copy;
}

void InputField::Awake() {
    Selectable::Awake();
    ObjectPath::Resolve(gameObject, textPath_, textComponent);
    ObjectPath::Resolve(gameObject, placeholderPath_, placeholder);
    Sync();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = characterLimit > 0 ? Utf8Prefix(value, characterLimit) : value;
    Sync();
}

void InputField::SetText(const std::string& value) {
    std::string before = text;
    SetTextWithoutNotify(value);
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    setTextInput(true);
    if (EventSystem::CurrentSelectedGameObject() != gameObject) EventSystem::SetSelectedGameObject(gameObject);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    setTextInput(false);
    if (EventSystem::CurrentSelectedGameObject() == gameObject) EventSystem::SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string value = text;
    for (const auto& e : Input::FrameEvents()) {
        if (e.type == InputEvent::Type::TextInput) {
            std::string add = printable(e.text);
            if (characterLimit > 0) add = Utf8Prefix(add, characterLimit - Utf8Length(value));
            value += add;
        } else if (e.type == InputEvent::Type::KeyDown && e.key == static_cast<int>(KeyCode::Backspace)) {
            popLast(value);
        }
    }
    if (value != text) {
        text = value;
        Sync();
        onValueChanged.Invoke(text);
    }
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Sync();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Sync() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        t->text = text;
    }
    if (Graphic* p = placeholder.Get()) {
        bool show = text.empty();
        if (p->gameObject != gameObject && p->gameObject->ActiveSelf() != show) p->gameObject->SetActive(show);
    }
}

}  // namespace engine
