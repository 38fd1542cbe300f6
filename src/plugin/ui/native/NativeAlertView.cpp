#include "plugin/ui/native/NativeAlertView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace BrelkPlugin::Native {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::UiBuilder;
using engine::Vector2;

// Above every canvas of the game; later dialogs above earlier ones.
int g_nextSortingOrder = 30000;

const Color kDim{0, 0, 0, 0.55f};
const Color kPanel = Color::FromHex(0xFFFFFF);
const Color kInk = Color::FromHex(0x1E1E1E);        // about 16 : 1 on white
const Color kButton = Color::FromHex(0xFFD166);     // a warm, light yellow
const Color kYes = Color::FromHex(0x9FDFA0);        // a soft green
const Color kNo = Color::FromHex(0xFFB38A);         // a soft orange
const Color kButtonInk = Color::FromHex(0x1E1E1E);  // at least 10 : 1 on every button
constexpr float kPictureSize = 96;

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Lines a text needs at a font size in a width, estimated from an average glyph of half the size.
int estimateLines(const std::string& text, float fontSize, float width) {
    if (text.empty()) return 0;
    float perLine = std::max(1.f, std::floor(width / (fontSize * 0.5f)));
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines +=
            std::max(1, static_cast<int>(std::ceil(codePoints(text.substr(start, end - start)) / perLine)));
        start = end + 1;
    }
    return lines;
}

// The dialog's texts come from callers and tables: shown as written, shrinking to fit.
// The least room left between a dialog and the screen's edges, in canvas units.
constexpr float kScreenMargin = 40;

engine::TextStyle label(float size, Color color, bool bold) {
    return {.fontSize = size, .color = color, .bold = bold, .richText = false, .bestFitMinSize = size * 0.6f};
}

std::vector<NativeAlertView*>& openList() {
    static std::vector<NativeAlertView*> list;
    return list;
}

}  // namespace

NativeAlertView::ButtonLook NativeAlertView::LookOf(DialogButtonKind kind) {
    switch (kind) {
        case DialogButtonKind::Yes:
            return {kYes, "Icons/check"};
        case DialogButtonKind::No:
            return {kNo, "Icons/close"};
        case DialogButtonKind::Plain:
            break;
    }
    return {kButton, nullptr};
}

NativeAlertView* NativeAlertView::Show(const std::string& title, const std::string& message,
                                       const std::vector<std::string>& buttons, TapHandler onTapped,
                                       const std::vector<DialogButtonKind>& kinds) {
    if (!engine::Engine::Current()) {
        engine::Debug::LogError("A native dialog can't be shown: the engine is not running");
        return nullptr;
    }
    GameObject* root = GameObject::Create("NativeAlert");
    engine::DontDestroyOnLoad(root);
    RectTransform::Ensure(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = g_nextSortingOrder++;
    auto* view = root->AddComponent<NativeAlertView>();
    view->title_ = title;
    view->message_ = message;
    view->buttons_ = buttons;
    view->onTapped_ = std::move(onTapped);
    view->cancelButton = buttons.empty() ? -1 : (buttons.size() == 1 ? 0 : 1);

    GameObject* blocker = UiBuilder::CreateStretched("Blocker", root);
    UiBuilder::AddImage(blocker, "", kDim, 0, true);

    // Sizes in design units of the 1080 × 1920 screen.
    const float inner = kPanelWidth - 120;
    const float gap = 40;
    const int titleLines = estimateLines(title, kTitleSize, inner);
    const int messageLines = estimateLines(message, kMessageSize, inner);
    const float titleH = titleLines * kTitleSize * 1.3f;
    float messageH = messageLines * kMessageSize * 1.35f;

    const int n = static_cast<int>(buttons.size());
    bool row = n <= 2;
    for (auto& b : buttons) row = row && estimateLines(b, kButtonTextSize, (inner - gap) / 2 - 40) <= 1;
    const float buttonH = kMinButtonSize + 10;
    const float buttonsH = row ? buttonH : n * buttonH + std::max(0, n - 1) * 30.f;
    float panelH = 70 + titleH + (titleH > 0 ? 30 : 0) + messageH + (messageH > 0 ? 60 : 0) + buttonsH + 70;

    // A dialog taller than the screen allows (a long message on a landscape screen) puts its buttons
    // beside the text, in a wider panel whose text keeps its readable line; what is still too tall
    // shrinks its message to fit.
    const engine::Vector2 units =
        engine::Canvas::SizeFor(canvas->referenceResolution, {engine::Screen::Width(), engine::Screen::Height()});
    const float room = units.y - 2 * kScreenMargin;
    const float besideWidth = 60 + inner + 60 + inner + 60;
    const bool beside = panelH > room && units.x - 2 * kScreenMargin >= besideWidth;
    const float textH = 70 + titleH + (titleH > 0 ? 30 : 0) + messageH + 70;
    if (beside) panelH = std::max(textH, 70 + buttonsH + 70);
    if (panelH > room && messageH > 0) {
        const float cut = std::min(panelH - room, messageH - kMessageSize * 1.35f);
        if (cut > 0) messageH -= cut, panelH -= cut;
    }
    const float panelW = beside ? besideWidth : kPanelWidth;
    const float textX = beside ? -(inner + 60) / 2 : 0;

    GameObject* panel = UiBuilder::Create("Panel", root, {0.5f, 0.5f}, {0, 0}, {panelW, panelH});
    UiBuilder::AddImage(panel, "", kPanel, 56, true);

    float y = -70;
    if (titleH > 0) {
        GameObject* t = UiBuilder::Create("Title", panel, {0.5f, 1}, {textX, y}, {inner, titleH});
        UiBuilder::AddText(t, title, label(kTitleSize, kInk, true));
        y -= titleH + 30;
    }
    if (messageH > 0) {
        GameObject* m = UiBuilder::Create("Message", panel, {0.5f, 1}, {textX, y}, {inner, messageH});
        UiBuilder::AddText(m, message, label(kMessageSize, kInk, false));
        y -= messageH + 60;
    }
    // Beside the text: the buttons' column in the middle of the panel's height.
    if (beside) y = -(panelH - buttonsH) / 2;

    GameObject* area =
        UiBuilder::Create("Buttons", panel, {0.5f, 1}, {beside ? (inner + 60) / 2 : 0, y}, {inner, buttonsH});
    for (int i = 0; i < n; ++i) {
        Vector2 size =
            row ? Vector2{n == 1 ? inner * 0.6f : (inner - gap) / 2, buttonH} : Vector2{inner, buttonH};
        Vector2 pos =
            row ? Vector2{n == 1 ? 0 : (i == 0 ? -(size.x + gap) / 2 : (size.x + gap) / 2), -buttonH / 2}
                : Vector2{0, -buttonH / 2 - i * (buttonH + 30)};
        GameObject* b = UiBuilder::Create("Button" + std::to_string(i), area, {0.5f, 1},
                                          {pos.x, pos.y + buttonH / 2}, size);
        const ButtonLook look = LookOf(i < static_cast<int>(kinds.size()) ? kinds[i] : DialogButtonKind::Plain);
        UiBuilder::AddImage(b, "", look.fill, 40, true);
        auto* button = b->AddComponent<engine::Button>();
        button->onClick.AddListener([view, i] { view->Tap(i); });
        GameObject* text = UiBuilder::CreateStretched("Label", b);
        if (look.picture) {
            // The picture on the left, the label in the rest.
            GameObject* picture = UiBuilder::Create("Picture", b, {0, 0.5f}, {30, 0}, {kPictureSize, kPictureSize});
            UiBuilder::AddImage(picture, look.picture)->preserveAspect = true;
            text->GetComponent<RectTransform>()->Place({1, 0.5f}, {-20, 0}, {size.x - kPictureSize - 70, buttonH});
        }
        UiBuilder::AddText(text, buttons[i], label(kButtonTextSize, kButtonInk, true));
        view->buttonObjects_.push_back(b);
    }
    openList().push_back(view);
    return view;
}

std::vector<NativeAlertView*> NativeAlertView::OpenDialogs() {
    std::vector<NativeAlertView*> out;
    for (auto* v : openList())
        if (!v->closed_ && !v->gameObject->IsPendingDestroy()) out.push_back(v);
    return out;
}

engine::GameObject* NativeAlertView::ButtonObject(int i) const {
    return i >= 0 && i < static_cast<int>(buttonObjects_.size()) ? buttonObjects_[i] : nullptr;
}

void NativeAlertView::OnDestroy() {
    auto& list = openList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool NativeAlertView::Cancel() {
    if (closed_ || cancelButton < 0 || cancelButton >= static_cast<int>(buttons_.size())) return false;
    Tap(cancelButton);
    return true;
}

void NativeAlertView::Tap(int i) {
    if (closed_ || i < 0 || i >= static_cast<int>(buttons_.size())) return;
    closed_ = true;
    auto& list = openList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    engine::Destroy(gameObject);
    if (onTapped_) onTapped_(buttons_[i]);
}

}  // namespace BrelkPlugin::Native
