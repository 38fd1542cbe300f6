#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/DrawRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneWalker.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

const Canvas& asCanvas(const Component& c) {
    return static_cast<const Canvas&>(c);
}

// A nested canvas brings its RectTransform up to date (and its parents') before its walk.
void enterCanvas(Component& c) {
    auto& canvas = static_cast<Canvas&>(c);
    if (canvas.IsRootCanvas()) return;
    if (auto* rt = UIKinds::Find<RectTransform>(canvas.gameObject, UIKinds::kRectTransform))
        rt->ForceUpdate();
}

// Each object of a canvas's walk is placed in its parent's rectangle (a root canvas on the screen) before it
// is visited; a nested canvas that sorts on its own is left for its own walk.
bool prepareObject(Component& group, GameObject* g) {
    bool isRoot = g == group.gameObject;
    // What the object holds, in one look at its components.
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    bool groups = false;
    for (size_t i = 0; i < g->Components().size(); ++i) {
        const unsigned kinds = UIKinds::KindsAt(g, i);
        if (!kinds) continue;
        Component* c = g->Components()[i].get();
        if (!canvas && (kinds & UIKinds::kCanvas)) canvas = static_cast<Canvas*>(c);
        if (!rt && (kinds & UIKinds::kRectTransform)) rt = static_cast<RectTransform*>(c);
        groups = groups || (kinds & UIKinds::kLayoutGroup);
    }
    if (!isRoot && canvas && canvas->Enabled() && canvas->overrideSorting) return false;
    if (rt)
        rt->ApplyLayout(canvas, groups);
    else if (canvas && isRoot)
        canvas->ApplyScreen();
    return true;
}

const DrawKind kCanvasKind{
    .name = "Canvas",
    .matches = DrawKind::Is<Canvas>,
    .root = DrawKind::Root::Group,
    .sortingOrder = [](const Component& c) { return asCanvas(c).sortingOrder; },
    .overlay = [](const Component& c) { return asCanvas(c).renderMode == RenderMode::ScreenSpaceOverlay; },
    .sortsOnItsOwn = [](const Component& c) { return asCanvas(c).overrideSorting; },
    .inWorldUnits = [](const Component& c) { return asCanvas(c).IsWorldSpace(); },
    .enter = enterCanvas,
    .prepare = prepareObject,
};

}  // namespace

Canvas::Canvas() {
    DrawRegistry::Add(kCanvasKind);
}

Canvas* Canvas::OfRoot(const DrawRoot& root) {
    return root.kind == &kCanvasKind ? static_cast<Canvas*>(root.component) : nullptr;
}

void Canvas::Awake() { RectTransform::Ensure(gameObject); }

void Canvas::Update() { EventSystem::Process(this); }

void Canvas::LateUpdate() {
    if (!SortsOnItsOwn()) return;
    auto layoutOnly = [](GameObject*, const WalkState&) {};
    RectTransform::LayoutScope scope;
    SceneWalker::Walk(SceneWalker::RootOf(this), layoutOnly, false);
}

RectTransform* Canvas::GetRectTransform() const { return gameObject ? gameObject->GetComponent<RectTransform>() : nullptr; }

Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject ? gameObject->Parent() : nullptr; g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

namespace {

Vector2 turned(Vector2 reference, Vector2Int screen, bool turns) {
    const float rw = reference.x > 0 ? reference.x : 1080;
    const float rh = reference.y > 0 ? reference.y : 1920;
    const bool landscape = screen.x > screen.y;
    if (turns && landscape != (rw > rh)) return {rh, rw};
    return {rw, rh};
}

float scaleFor(Vector2 ref, Vector2Int screen) {
    return std::min(static_cast<float>(screen.x) / ref.x, static_cast<float>(screen.y) / ref.y);
}

}  // namespace

Vector2 Canvas::SizeFor(Vector2 reference, Vector2Int screen, bool turns) {
    const Vector2 ref = turned(reference, screen, turns);
    const float s = scaleFor(ref, screen);
    if (!(s > 0)) return ref;
    return {std::max(ref.x, screen.x / s), std::max(ref.y, screen.y / s)};
}

Vector2 Canvas::TurnedReference() const {
    return turned(referenceResolution, {Screen::Width(), Screen::Height()}, turnsWithScreen);
}

float Canvas::ScaleFactor() const {
    if (RootCanvas()->renderMode == RenderMode::WorldSpace) return 1;
    return scaleFor(TurnedReference(), {Screen::Width(), Screen::Height()});
}

Vector2 Canvas::Size() const {
    return SizeFor(referenceResolution, {Screen::Width(), Screen::Height()}, turnsWithScreen);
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
        rt->sizeDelta = Size();
    }
}

Rect Canvas::ScreenRect() {
    if (auto* rt = GetRectTransform()) return rt->GetScreenRect();
    const float s = ScaleFactor();
    const Vector2 size = Size();
    return {(Screen::Width() - size.x * s) / 2, (Screen::Height() - size.y * s) / 2, size.x * s, size.y * s};
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (auto& root : SceneWalker::CollectRoots())
        if (Canvas* canvas = OfRoot(root)) out.push_back(canvas);
    return out;
}

}  // namespace engine
