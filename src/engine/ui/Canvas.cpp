#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() { RectTransform::Ensure(gameObject); }

void Canvas::Update() { EventSystem::Process(this); }

void Canvas::LateUpdate() {
    if (!SortsOnItsOwn()) return;
    DrawRoot root;
    root.canvas = this;
    CanvasWalker::Walk(root, [](GameObject*, const WalkState&) {}, false);
}

RectTransform* Canvas::GetRectTransform() const { return gameObject ? gameObject->GetComponent<RectTransform>() : nullptr; }

Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject ? gameObject->Parent() : nullptr; g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

float Canvas::ScaleFactor() const {
    if (RootCanvas()->renderMode == RenderMode::WorldSpace) return 1;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
    return std::min(Screen::Width() / rw, Screen::Height() / rh);
}

void Canvas::ApplyScreen() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace || !transform) return;
    float s = ScaleFactor();
    transform->localRotation = 0;
    transform->localScale = {s, s, 1};
    Vector3 centre{Screen::Width() / 2.f, Screen::Height() / 2.f, 0};
    if (transform->Parent()) {
        transform->SetPosition(centre);
        Vector3 ps = transform->Parent()->LossyScale();
        auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.f : 1.f / v; };
        transform->localScale = {s * inv(ps.x), s * inv(ps.y), 1};
    } else {
        transform->localPosition = centre;
    }
    if (auto* rt = GetRectTransform()) {
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = referenceResolution;
    }
}

Rect Canvas::ScreenRect() {
    if (auto* rt = GetRectTransform()) return rt->GetScreenRect();
    float s = ScaleFactor();
    return {(Screen::Width() - referenceResolution.x * s) / 2, (Screen::Height() - referenceResolution.y * s) / 2,
            referenceResolution.x * s, referenceResolution.y * s};
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (auto& root : CanvasWalker::CollectDrawRoots())
        if (root.canvas) out.push_back(root.canvas);
    return out;
}

}  // namespace engine
