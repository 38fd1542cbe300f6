/*
 * Turns the scene tree into an ordered list of things that draw, then visits each one's objects
 * with the state they are drawn in. CollectDrawRoots gathers and sorts the roots. Walk takes one
 * of them, builds a WalkState from its ancestors and descends depth first, applying layout before
 * each visit. The state is passed down by value, so what one object changes reaches its subtree
 * but not its siblings. A thread-local camera, set by CameraScope, spares repeated camera searches
 * while walks run.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Without a camera the world coordinates are already screen pixels, so x and y pass through and z
// is dropped.
Vector2 WalkState::ToScreen(Vector3 p) const { return camera ? camera->WorldToScreenPoint(p).xy() : p.xy(); }

Vector3 WalkState::FromScreen(Vector2 screen) const {
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}

float WalkState::PixelsPerUnit() const { return camera ? camera->PixelsPerUnit() : 1.f; }

GameObject* DrawRoot::Object() const {
    if (canvas) return canvas->gameObject;
    return item ? item->gameObject : nullptr;
}

namespace {
thread_local Camera* scopedCamera = nullptr;
// Kept apart from the pointer because a search that found no camera is also a result worth
// remembering: set with a null pointer means there is none.
thread_local bool scopedCameraSet = false;
}  // namespace

// The component must not be null, since typeid reads its dynamic type. The casts run once per type
// and thread; later calls find the answer in the list. A type can carry several bits, so callers
// test with & and not ==.
unsigned CanvasWalker::KindsOf(const Component* c) {
    // A handful of component types: a short list searched from the front beats a hash map.
    struct Entry {
        const std::type_info* type;
        unsigned kinds;
    };
    thread_local std::vector<Entry> known;
    const std::type_info* t = &typeid(*c);
    for (const Entry& e : known)
        if (e.type == t) return e.kinds;
    unsigned k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
    if (dynamic_cast<const Animator*>(c)) k |= kAnimator;
    if (dynamic_cast<const Selectable*>(c)) k |= kSelectable;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const LineRenderer*>(c)) k |= kLine;
    if (dynamic_cast<const ParticleBurst*>(c)) k |= kParticles;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= kLayoutGroup;
    known.push_back({t, k});
    return k;
}

Component* CanvasWalker::FindKind(const GameObject* g, unsigned kind) {
    if (!g) return nullptr;
    for (auto& c : g->Components())
        if (KindsOf(c.get()) & kind) return c.get();
    return nullptr;
}

CanvasWalker::CameraScope::CameraScope() : previous_(scopedCamera), wasSet_(scopedCameraSet) {
    // Cleared first, or MainCamera would hand back the enclosing scope's camera instead of
    // searching again.
    scopedCameraSet = false;
    scopedCamera = CanvasWalker::MainCamera();
    scopedCameraSet = true;
}

// Restoring both values lets scopes nest; they must end in reverse order of creation on the same
// thread, as local variables do.
CanvasWalker::CameraScope::~CameraScope() {
    scopedCamera = previous_;
    scopedCameraSet = wasSet_;
}

namespace {

// Both flags go down by value, so an enabled canvas affects only its own object and descendants.
// The first one on a path becomes the root and decides the pass; deeper ones are added only with
// overrideSorting and inherit that pass, whatever their own renderMode says. An inactive object
// hides its whole subtree.
void collect(GameObject* g, bool insideCanvas, bool overlayPass, std::vector<DrawRoot>& out) {
    if (!g->ActiveSelf() || g->IsPendingDestroy()) return;
    for (auto& c : g->Components()) {
        if (!c->Enabled()) continue;
        unsigned k = CanvasWalker::KindsOf(c.get());
        if (!(k & (CanvasWalker::kCanvas | CanvasWalker::kLine | CanvasWalker::kParticles))) continue;
        if (k & CanvasWalker::kCanvas) {
            auto* canvas = static_cast<Canvas*>(c.get());
            if (!insideCanvas) {
                overlayPass = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
                // The list size before the push serves as the hierarchy index.
                out.push_back({canvas, nullptr, overlayPass, canvas->sortingOrder, out.size()});
                insideCanvas = true;
            } else if (canvas->overrideSorting) {
                out.push_back({canvas, nullptr, overlayPass, canvas->sortingOrder, out.size()});
            }
        } else if (!insideCanvas) {
            if (k & CanvasWalker::kLine) {
                auto* line = static_cast<LineRenderer*>(c.get());
                out.push_back({nullptr, line, false, line->sortingOrder, out.size()});
            } else {
                auto* burst = static_cast<ParticleBurst*>(c.get());
                out.push_back({nullptr, burst, false, burst->sortingOrder, out.size()});
            }
        }
    }
    for (auto* child : g->transform->Children()) collect(child->gameObject, insideCanvas, overlayPass, out);
}

// What an object's own components do to the state its subtree is drawn with.
void applyObject(GameObject* g, WalkState& s, bool withPressLook) {
    for (auto& c : g->Components()) {
        Component* comp = c.get();
        unsigned k = CanvasWalker::KindsOf(comp);
        if (!(k & (CanvasWalker::kCanvasGroup | CanvasWalker::kAnimator | CanvasWalker::kSelectable))) continue;
        if (k & CanvasWalker::kCanvasGroup) {
            auto* group = static_cast<CanvasGroup*>(comp);
            if (!group->Enabled()) continue;
            // Replacing instead of multiplying discards everything gathered from above, including
            // fades by animators. With 0.5 inherited and a group alpha of 0.8, the result is 0.8
            // here and 0.4 in the other branch.
            if (group->ignoreParentGroups) {
                s.alpha = group->alpha;
                s.blocksRaycasts = group->blocksRaycasts;
                s.interactable = group->interactable;
            } else {
                s.alpha *= group->alpha;
                s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
                s.interactable = s.interactable && group->interactable;
            }
        } else if (k & CanvasWalker::kAnimator) {
            auto* anim = static_cast<Animator*>(comp);
            if (anim->Enabled()) s.alpha *= anim->VisualAlpha();
        } else {
            auto* sel = static_cast<Selectable*>(comp);
            // The pressed look is skipped for ancestors of a root and for lone lines and bursts,
            // where Walk passes false.
            if (!withPressLook || !sel->Enabled()) continue;
            float k = sel->VisualScale();
            if (k == 1) continue;
            auto* rt = CanvasWalker::Find<RectTransform>(g, CanvasWalker::kRectTransform);
            Vector3 centreLocal{0, 0, 0};
            if (rt) centreLocal = rt->LocalRect().center();
            Vector2 c = s.ToScreen(g->transform->TransformPoint(centreLocal));
            // Scales about the control's centre. The offset must be updated first, because it
            // needs the scale from before this control. With scale 1, offset 0, centre x 200 and k
            // 0.9, the offset becomes 20 and the scale 0.9: the centre stays at 200 and a point at
            // 300 moves to 290.
            s.visual.offset = s.visual.offset + c * ((1 - k) * s.visual.scale);
            s.visual.scale *= k;
        }
    }
}

void walk(GameObject* g, GameObject* root, WalkState s, const CanvasWalker::Visitor& visit) {
    if (!g->ActiveSelf() || g->IsPendingDestroy()) return;
    auto* canvas = CanvasWalker::Find<Canvas>(g, CanvasWalker::kCanvas);
    // Such a canvas has its own entry in the root list, so descending here would draw it twice.
    // The root itself is exempt, or a nested canvas could not be walked at all.
    if (g != root && canvas && canvas->Enabled() && canvas->overrideSorting) return;
    // Layout comes before applyObject, which reads the rectangle and Transform to find a pressed
    // control's centre, and before the children, which are visited after their parent.
    if (auto* rt = CanvasWalker::Find<RectTransform>(g, CanvasWalker::kRectTransform))
        rt->ApplyLayout();
    else if (canvas && g == root)
        canvas->ApplyScreen();
    applyObject(g, s, true);
    visit(g, s);
    auto& children = g->transform->Children();
    // Indexing reads the size again at each step, so no iterator is held while the visitor runs.
    for (size_t i = 0; i < children.size(); ++i) walk(children[i]->gameObject, root, s, visit);
}

}  // namespace

std::vector<DrawRoot> CanvasWalker::CollectDrawRoots() {
    std::vector<DrawRoot> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Scene* scene : e->AllScenes())
        for (GameObject* g : scene->GetRootGameObjects()) collect(g, false, false, out);
    // World roots come before overlays whatever their sortingOrder: world 5, overlay -1 and world
    // 0 end up as world 0, world 5, overlay -1. The sort has to be stable, since ties rely on the
    // order of collection.
    std::stable_sort(out.begin(), out.end(), [](const DrawRoot& a, const DrawRoot& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.sortingOrder < b.sortingOrder;
    });
    return out;
}

bool CanvasWalker::Walk(const DrawRoot& root, const Visitor& visit, bool needCamera) {
    GameObject* obj = root.Object();
    if (!obj) return false;
    WalkState s;
    s.canvas = root.canvas;
    // A screen-space-camera canvas gets no camera here: it draws in the world pass, but its
    // coordinates are pixels.
    if (!root.canvas || root.canvas->IsWorldSpace()) {
        s.camera = CanvasWalker::MainCamera();
        if (!s.camera && needCamera) return false;
    }
    // Groups and fades above a nested canvas or a lone line still apply.
    std::vector<GameObject*> above;
    for (GameObject* p = obj->Parent(); p; p = p->Parent()) above.push_back(p);
    // The descent starts at this object and does not lay out its ancestors, so a nested canvas has
    // its rectangle updated explicitly.
    if (root.canvas && !root.canvas->IsRootCanvas())
        if (auto* rt = Find<RectTransform>(obj, kRectTransform)) rt->ForceUpdate();
    // The list runs from the nearest parent outwards, so it is read backwards. A group that
    // ignores its parents must come after them to override them.
    for (auto it = above.rbegin(); it != above.rend(); ++it) applyObject(*it, s, false);
    if (root.item) {
        // A line or burst outside any canvas: only that component's object, not its children's.
        applyObject(obj, s, false);
        visit(obj, s);
        return true;
    }
    walk(obj, obj, s, visit);
    return true;
}

void CanvasWalker::ScreenQuad(const Transform& t, const Rect& local, const WalkState& s, Rect& rect, float& rotation) {
    Vector2 a = s.ToScreenVisual(t.TransformPoint({local.xMin(), local.yMin(), 0}));
    Vector2 b = s.ToScreenVisual(t.TransformPoint({local.xMax(), local.yMin(), 0}));
    Vector2 d = s.ToScreenVisual(t.TransformPoint({local.xMin(), local.yMax(), 0}));
    // The midpoint of the diagonal is the centre at any angle, and edge lengths do not grow with
    // rotation as a bounding box would. Corners a (0,0), b (0,100) and d (-50,0) give a 100 by 50
    // rectangle at (-75,25), turned by 90 degrees.
    Vector2 centre = (b + d) * 0.5f;
    float w = (b - a).Magnitude(), h = (d - a).Magnitude();
    rect = {centre.x - w / 2, centre.y - h / 2, w, h};
    rotation = 0;
    Vector2 x = b - a;
    if (w > 0 && std::abs(x.y) > 1e-4f * w) rotation = std::atan2(x.y, x.x) * 180.f / 3.14159265358979f;
}

Camera* CanvasWalker::MainCamera() {
    // Inside a scope even a null result is final; outside one, each call may search the objects
    // again.
    if (scopedCameraSet) return scopedCamera;
    if (Camera* c = Camera::Main()) return c;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->gameObject->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float CanvasWalker::PixelScale(const Transform& t, const WalkState& s) {
    // The absolute value keeps the scale positive for mirrored objects. A vertical scale of 2 at
    // 50 pixels per unit, pressed to 0.9, gives 90.
    return std::abs(t.LossyScale().y) * s.PixelsPerUnit() * s.visual.scale;
}

}  // namespace engine
