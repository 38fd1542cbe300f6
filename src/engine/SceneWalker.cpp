#include "engine/SceneWalker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/DrawRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

void WalkState::ClipTo(const Rect& screen) {
    if (!clipped) {
        clip = screen;
        clipped = true;
        return;
    }
    const float x0 = std::max(clip.xMin(), screen.xMin()), y0 = std::max(clip.yMin(), screen.yMin());
    const float x1 = std::min(clip.xMax(), screen.xMax()), y1 = std::min(clip.yMax(), screen.yMax());
    clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Vector2 WalkState::ToScreen(Vector3 p) const {
    return camera ? camera->WorldToScreenPoint(p).xy() : p.xy();
}

Vector3 WalkState::FromScreen(Vector2 screen) const {
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{screen.x, screen.y, 0};
}

float WalkState::PixelsPerUnit() const {
    return camera ? camera->PixelsPerUnit() : 1.f;
}

GameObject* DrawRoot::Object() const {
    return component ? component->gameObject : nullptr;
}

bool DrawRoot::IsGroup() const {
    return kind && kind->root == DrawKind::Root::Group;
}

namespace {
thread_local Camera* scopedCamera = nullptr;
thread_local bool scopedCameraSet = false;
}  // namespace

SceneWalker::CameraScope::CameraScope() : previous_(scopedCamera), wasSet_(scopedCameraSet) {
    scopedCameraSet = false;
    scopedCamera = SceneWalker::MainCamera();
    scopedCameraSet = true;
}

SceneWalker::CameraScope::~CameraScope() {
    scopedCamera = previous_;
    scopedCameraSet = wasSet_;
}

namespace {

DrawRoot makeRoot(Component* c, const DrawKind* kind, bool overlay, size_t order) {
    return {c, kind, overlay, kind->sortingOrder ? kind->sortingOrder(*c) : 0, order};
}

void collect(GameObject* g, bool insideGroup, bool overlayPass, std::vector<DrawRoot>& out) {
    if (!g->ActiveSelf() || g->IsPendingDestroy()) return;
    for (size_t i = 0; i < g->Components().size(); ++i) {
        const DrawKind* kind = DrawRegistry::At(g, i).root;
        if (!kind) continue;
        Component* c = g->Components()[i].get();
        if (!c->Enabled()) continue;
        if (kind->root == DrawKind::Root::Group) {
            if (!insideGroup) {
                overlayPass = kind->overlay && kind->overlay(*c);
                out.push_back(makeRoot(c, kind, overlayPass, out.size()));
                insideGroup = true;
            } else if (kind->sortsOnItsOwn && kind->sortsOnItsOwn(*c)) {
                out.push_back(makeRoot(c, kind, overlayPass, out.size()));
            }
        } else if (!insideGroup) {
            out.push_back(makeRoot(c, kind, false, out.size()));
        }
    }
    for (auto* child : g->transform->Children()) collect(child->gameObject, insideGroup, overlayPass, out);
}

// What an object's own components do to the state its subtree is drawn with.
void applyObject(GameObject* g, WalkState& s, bool pressLook) {
    for (size_t i = 0; i < g->Components().size(); ++i) {
        const DrawKind* kind = DrawRegistry::At(g, i).modifier;
        if (!kind) continue;
        Component* c = g->Components()[i].get();
        if (c->Enabled()) kind->modify(*c, s, pressLook);
    }
}

void walk(GameObject* g, const DrawRoot& root, WalkState s, const SceneWalker::Visitor& visit) {
    if (!g->ActiveSelf() || g->IsPendingDestroy()) return;
    if (root.kind->prepare && !root.kind->prepare(*root.component, g)) return;
    applyObject(g, s, true);
    visit(g, s);
    auto& children = g->transform->Children();
    for (size_t i = 0; i < children.size(); ++i) walk(children[i]->gameObject, root, s, visit);
}

}  // namespace

std::vector<DrawRoot> SceneWalker::CollectRoots() {
    std::vector<DrawRoot> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Scene* scene : e->AllScenes())
        for (GameObject* g : scene->GetRootGameObjects()) collect(g, false, false, out);
    std::stable_sort(out.begin(), out.end(), [](const DrawRoot& a, const DrawRoot& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.sortingOrder < b.sortingOrder;
    });
    return out;
}

DrawRoot SceneWalker::RootOf(Component* c) {
    const DrawKind* kind = c ? DrawRegistry::Of(c).root : nullptr;
    if (!kind) return {};
    DrawRoot root;
    root.component = c;
    root.kind = kind;
    return root;
}

bool SceneWalker::Walk(const DrawRoot& root, const Visitor& visit, bool needCamera) {
    GameObject* obj = root.Object();
    if (!obj || !root.kind) return false;
    WalkState s;
    if (root.IsGroup()) s.group = root.component;
    if (!root.kind->inWorldUnits || root.kind->inWorldUnits(*root.component)) {
        s.camera = MainCamera();
        if (!s.camera && needCamera) return false;
    }
    // Groups and fades above a nested group or a lone item still apply.
    std::vector<GameObject*> above;
    for (GameObject* p = obj->Parent(); p; p = p->Parent()) above.push_back(p);
    if (root.IsGroup() && root.kind->enter) root.kind->enter(*root.component);
    for (auto it = above.rbegin(); it != above.rend(); ++it) applyObject(*it, s, false);
    if (!root.IsGroup()) {
        // An item: only that component's object, not its children's.
        applyObject(obj, s, false);
        visit(obj, s);
        return true;
    }
    walk(obj, root, s, visit);
    return true;
}

Camera* SceneWalker::MainCamera() {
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

float SceneWalker::PixelScale(const Transform& t, const WalkState& s) {
    return std::abs(t.LossyScale().y) * s.PixelsPerUnit() * s.visual.scale;
}

}  // namespace engine
