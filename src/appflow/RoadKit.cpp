#include "appflow/RoadKit.h"

#include <algorithm>

#include "appflow/LocalizedLabel.h"
#include "appflow/SafeAreaSetter.h"
#include "appflow/SceneBuilder.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "appflow/StartTrigger.h"

using namespace engine;

namespace road {

Color FamilyColor(int family) {
    static const auto colors = SceneBuilder::DefaultColors();
    return colors[static_cast<size_t>(family) % colors.size()];
}

Color Tint(Color c, float towardsWhite) {
    return Color::Lerp(c, Color::White(), towardsWhite);
}

Text* AddText(GameObject* g, const std::string& text, float size, bool bold, Color color) {
    return UiBuilder::AddText(
        g, text, {.fontSize = size, .color = color, .bold = bold, .bestFitMinSize = size * 0.6f});
}

Text* AddLocalizedText(GameObject* g, const std::string& id, const std::string& english, float size, bool bold,
                       Color color) {
    Text* text = AddText(g, english, size, bold, color);
    LocalizedLabel::Add(g, id, english);
    return text;
}

void MakeCamera(int family) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->orthographicSize = 960;
    cam->backgroundColor = Tint(FamilyColor(family), 0.82f);
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* g = UiBuilder::Create(name, nullptr);
    auto* canvas = g->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    return g;
}

void MakeBackground(GameObject* canvas, int family, bool bubbles) {
    GameObject* background = UiBuilder::CreateStretched("Background", canvas);
    UiBuilder::AddImage(background, "", Tint(FamilyColor(family), 0.82f));
    if (bubbles) AddBubbles(background);
}

void AddBubbles(GameObject* parent) {
    struct Bubble {
        Vector2 anchor, position;
        float size;
    };
    const Bubble bubbles[] = {{{0, 1}, {-160, -260}, 520},
                              {{1, 0.55f}, {180, 0}, 600},
                              {{0, 0}, {-120, -60}, 460},
                              {{1, 0}, {60, 220}, 300}};
    int k = 0;
    for (const Bubble& b : bubbles) {
        GameObject* bubble =
            UiBuilder::Create("Bubble" + std::to_string(++k), parent, b.anchor, b.position, {b.size, b.size});
        UiBuilder::AddImage(bubble, "", Color::FromHex(0xFFFFFF, 0.35f), b.size / 2);
    }
}

GameObject* MakeSafePanel(GameObject* canvas, const std::string& name) {
    GameObject* panel = UiBuilder::CreateStretched(name, canvas);
    panel->AddComponent<SafeAreaSetter>();
    return panel;
}

SafeInsets DesignSafeInsets(Vector2 design, bool turns) {
    const int w = Screen::Width(), h = Screen::Height();
    if (w <= 0 || h <= 0 || !(design.x > 0) || !(design.y > 0)) return {};
    // The canvas fills the screen: its edges are the screen's, at its scale of pixels per unit.
    const Vector2 size = Canvas::SizeFor(design, {w, h}, turns);
    const float s = static_cast<float>(w) / size.x;
    const Rect safe = Screen::SafeArea();
    return {std::clamp(safe.x / s, 0.f, size.x), std::clamp(safe.y / s, 0.f, size.y),
            std::clamp((w - safe.xMax()) / s, 0.f, size.x), std::clamp((h - safe.yMax()) / s, 0.f, size.y)};
}

GameObject* MakeHeader(GameObject* canvas, int family, const std::string& title, const std::string& picture,
                       const std::string& titleId) {
    // The header's band stays clear of a notch: it hangs from the top of the safe area.
    GameObject* top = MakeSafePanel(canvas, "TopPanel");
    // Across the whole width of the canvas, whatever the screen's shape.
    GameObject* header = UiBuilder::Create("Header", top, {0.5f, 1}, {0, 0}, {0, kHeaderHeight});
    SpanWidth(header, kHeaderHeight);
    UiBuilder::AddImage(header, "", FamilyColor(family));
    // Clear of the round buttons at the corners (150 wide, 30 from the edge).
    GameObject* label = UiBuilder::Create("Title", header, {0.5f, 0.5f}, {0, 0}, {640, 150});
    if (titleId.empty())
        AddText(label, title, 76, true);
    else
        AddLocalizedText(label, titleId, title, 76, true);
    if (!picture.empty()) {
        // In the top-right corner, where the home screen has its settings button.
        GameObject* icon = UiBuilder::Create("TitlePicture", header, {1, 0.5f}, {-40, 0}, {130, 130});
        UiBuilder::AddImage(icon, picture);
    }
    return header;
}

void SpanWidth(GameObject* g, float height) {
    auto* rect = g->GetComponent<RectTransform>();
    if (!rect) return;
    const float top = rect->anchorMin.y;
    rect->anchorMin = {0, top};
    rect->anchorMax = {1, top};
    rect->pivot = {0.5f, top};
    rect->sizeDelta = {0, height};
}

void Move(GameObject* g, Vector2 position, Vector2 size) {
    if (!g) return;
    if (auto* rect = g->GetComponent<RectTransform>()) {
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
    }
}

GameObject* RoundButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                        float size, const std::string& icon, Color disc) {
    GameObject* g = UiBuilder::Create(name, parent, anchor, position, {size, size});
    UiBuilder::AddImage(g, "", disc, size / 2, true);
    g->AddComponent<Button>();
    GameObject* picture =
        UiBuilder::Create(name + "Icon", g, {0.5f, 0.5f}, {0, 0}, {size * 0.72f, size * 0.72f});
    UiBuilder::AddImage(picture, icon);
    return g;
}

Animator* AddTweens(GameObject* g) {
    auto* animator = g->AddComponent<Animator>();
    animator->AddTween("tapped", TweenKind::Pop, 0.22f, 0.12f);
    animator->AddTween("selectionScreen", TweenKind::Hop, 0.6f, 40);
    animator->AddTween("hello", TweenKind::Hop, 0.6f, 50);
    return animator;
}

GameObject* MakeMascot(GameObject* parent, Vector2 anchor, Vector2 position, float size) {
    GameObject* mascot = UiBuilder::Create("Mascot", parent, anchor, position, {size, size});
    UiBuilder::AddImage(mascot, "Icons/mascot");
    AddTweens(mascot);
    auto* greet = mascot->AddComponent<StartTrigger>();
    greet->trigger = "hello";
    greet->delay = 0.4f;
    return mascot;
}

}  // namespace road
