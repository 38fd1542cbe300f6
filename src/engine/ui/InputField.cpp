/*
 * Keeps an editable string and mirrors it in a text graphic, a placeholder and a caret. Activating
 * and deactivating both change focused_ before they touch the EventSystem, so a select or deselect
 * callback that comes back finds nothing left to do. While the field is focused, Update replays
 * the frame's input events on the text and notifies once; LateUpdate then refreshes the graphics
 * and moves the caret.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ObjectPath.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// Counts the bytes that do not have the form 10xxxxxx, which continue a character: the bytes C3 A9
// count as one.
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
            // Cuts where character n + 1 begins, so the last one kept has all its bytes.
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

namespace {
// Removes the last character (code point).
void popLast(std::string& s) {
    // Pops continuation bytes until the lead byte has gone too: for C3 A9 it takes A9, goes on,
    // takes C3 and stops.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Keeps printable text: no control characters (a pasted newline or tab ends up as nothing).
std::string printable(const std::string& in) {
    std::string out;
    // Bytes from 0x80 up pass, so multi-byte characters stay whole.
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
    // The copy starts without the focus. Its references are also kept as paths taken from this
    // object, which Awake resolves against the object the copy sits on.
    copy->focused_ = false;
    copy->textPath_ = ObjectPath::Of(gameObject, textComponent);
    copy->placeholderPath_ = ObjectPath::Of(gameObject, placeholder);
    copy->caretPath_ = ObjectPath::Of(gameObject, caret);
    return copy;
}

void InputField::Awake() {
    Selectable::Awake();
    ObjectPath::Resolve(gameObject, textPath_, textComponent);
    ObjectPath::Resolve(gameObject, placeholderPath_, placeholder);
    ObjectPath::Resolve(gameObject, caretPath_, caret);
    Sync();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = characterLimit > 0 ? Utf8Prefix(value, characterLimit) : value;
    Sync();
}

void InputField::SetText(const std::string& value) {
    std::string before = text;
    SetTextWithoutNotify(value);
    // Compared after the cut: with a limit of 3 and the text "abc", setting "abcd" notifies
    // nobody.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    caretSince_ = Time::TimeSinceStart();
    setTextInput(true);
    if (EventSystem::CurrentSelectedGameObject() != gameObject) EventSystem::SetSelectedGameObject(gameObject);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    setTextInput(false);
    if (EventSystem::CurrentSelectedGameObject() == gameObject) EventSystem::SetSelectedGameObject(nullptr);
    // Comes last, so a listener already sees the field without focus and may activate it again.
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
    // Edits go to a copy, so a letter typed and deleted within one frame raises no onValueChanged.
    std::string value = text;
    for (const auto& e : Input::FrameEvents()) {
        if (e.type == InputEvent::Type::TextInput) {
            std::string add = printable(e.text);
            // Only the room left is filled. If the text is already over the limit, the count is
            // negative and Utf8Prefix returns nothing.
            if (characterLimit > 0) add = Utf8Prefix(add, characterLimit - Utf8Length(value));
            value += add;
        } else if (e.type == InputEvent::Type::KeyDown && e.key == static_cast<int>(KeyCode::Backspace)) {
            popLast(value);
        }
    }
    if (value != text) {
        text = value;
        caretSince_ = Time::TimeSinceStart();
        Sync();
        onValueChanged.Invoke(text);
    }
    // Checked after the events, so onEndEdit carries what was typed in the same frame.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Sync();
    PlaceCaret();
}

bool InputField::CaretVisible() const {
    if (!focused_) return false;
    if (caretBlinkPeriod <= 0) return true;
    const double phase =
        std::fmod(Time::TimeSinceStart() - caretSince_, static_cast<double>(caretBlinkPeriod));
    // With a period of 1, the caret shows 0.3 s after caretSince_ and is hidden at 0.7 s.
    return phase < caretBlinkPeriod / 2;
}

void InputField::PlaceCaret() {
    Graphic* c = caret.Get();
    // A caret on the field's own object is left alone, since hiding it would switch the field off.
    if (!c || c->gameObject == gameObject) return;
    const bool show = CaretVisible();
    if (c->gameObject->ActiveSelf() != show) c->gameObject->SetActive(show);
    Text* t = textComponent.Get();
    RectTransform* textRect = t ? t->GetRectTransform() : nullptr;
    RectTransform* caretRect = c->GetRectTransform();
    if (!show || !textRect || !caretRect) return;
    // The text's width, measured as it is drawn, in the text object's units.
    const Rect local = textRect->LocalRect();
    const Rect screen = textRect->GetScreenRect();
    const float scale = local.width > 0 ? screen.width / local.width : 1;
    float width = 0;
    if (!text.empty() && scale > 0) {
        const TextFit fit = t->FitIn({screen.width, screen.height}, scale);
        auto runs = t->Runs();
        for (auto& r : runs) r.size *= scale * fit.factor;
        width = TextLayout::Lay(runs, t->font, screen.width, fit.wrap, TextLayout::CurrentMeasurer()).width /
                scale;
    }
    // Relies on TextAnchor running left, centre, right within each row. For a text 80 wide in a
    // rectangle of 200, the caret's x is 80, 140 or 200.
    const int h = static_cast<int>(t->alignment) % 3;
    const float x = h == 0 ? width : h == 1 ? (local.width + width) / 2 : local.width;
    const float gap = std::max(2.f, t->fontSize * 0.06f);
    caretRect->Place({0, 0.5f}, {x + gap, 0}, caretRect->sizeDelta);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends the edit, so onEndEdit is called here too.
    DeactivateInputField();
}

void InputField::Sync() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        t->text = text;
    }
    if (Graphic* p = placeholder.Get()) {
        bool show = text.empty();
        // A placeholder on this same object is not toggled, because that would deactivate the
        // field itself.
        if (p->gameObject != gameObject && p->gameObject->ActiveSelf() != show) p->gameObject->SetActive(show);
    }
}

}  // namespace engine
