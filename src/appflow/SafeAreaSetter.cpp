#include "appflow/SafeAreaSetter.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void SafeAreaSetter::Start() {
    panleSafeAre = GetComponent<engine::RectTransform>();
    if (!canvas) canvas = gameObject->GetComponentInParent<engine::Canvas>();
    currentScreen = {engine::Screen::Width(), engine::Screen::Height()};
    _currentSafeArea = engine::Screen::SafeArea();
    ApplySafeArea();
    if (auto* image = GetComponent<engine::Image>()) image->raycastTarget = false;
}

void SafeAreaSetter::ApplySafeArea() {
    engine::RectTransform* panel = panleSafeAre.Get();
    if (!panel) return;
    engine::Canvas* c = canvas.Get();
    if (engine::Canvas* root = c ? c->RootCanvas() : nullptr) c = root;
    // The canvas's place on the screen in pixels (the whole screen when there is no canvas).
    const engine::Rect screen =
        c ? c->ScreenRect()
          : engine::Rect{0, 0, float(engine::Screen::Width()), float(engine::Screen::Height())};
    const engine::Rect safe = engine::Screen::SafeArea();
    if (!(screen.width > 0) || !(screen.height > 0)) {
        pending_ = true;
        return;
    }
    pending_ = false;
    auto fraction = [](float v, float from, float size) { return std::clamp((v - from) / size, 0.f, 1.f); };
    panel->anchorMin = {fraction(safe.x, screen.x, screen.width), fraction(safe.y, screen.y, screen.height)};
    panel->anchorMax = {fraction(safe.xMax(), screen.x, screen.width),
                        fraction(safe.yMax(), screen.y, screen.height)};
}

void SafeAreaSetter::Update() {
    const engine::Vector2Int screen{engine::Screen::Width(), engine::Screen::Height()};
    const engine::Rect safe = engine::Screen::SafeArea();
    if (pending_ || screen != currentScreen || !(safe == _currentSafeArea)) {
        ApplySafeArea();
        currentScreen = screen;
        _currentSafeArea = safe;
    }
}
