#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneWalker.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

struct Press {
    Ref<Selectable> target;
    Vector2 position;
};

struct State {
    const Engine* engine = nullptr;
    int64_t frame = -1;
    Ref<Component> guard;  // who ran it this frame; dead once that object (or its engine) is gone
    bool hadGuard = false;
    std::map<int, Press> pressed;
    std::map<int, Vector2> lastPosition;
    Ref<GameObject> selected;
    bool enabled = true;
};

State& state() {
    static State s;
    Engine* e = Engine::Current();
    bool fresh = s.engine != e;
    if (!fresh && e) {
        // Another engine made at the same address starts counting frames again; and the canvas that ran the
        // routing in this very frame number would still be alive in the same engine.
        int64_t f = e->FrameCount();
        fresh = f < s.frame || (f == s.frame && s.hadGuard && !s.guard);
    }
    if (fresh) {
        bool enabled = s.enabled;
        s = State{};
        s.engine = e;
        s.enabled = enabled;
    }
    return s;
}


Selectable* topHandler(Vector2 screen, bool& hitSomething) {
    auto hits = EventSystem::RaycastAll(screen);
    hitSomething = !hits.empty();
    return hits.empty() ? nullptr : EventSystem::HandlerOf(hits.front().gameObject);
}

}  // namespace

Selectable* EventSystem::HandlerOf(GameObject* g) {
    for (; g; g = g->Parent())
        for (auto& c : g->Components())
            if (auto* s = ComponentClass::Cast<Selectable>(c.get()); s && s->Enabled()) return s;
    return nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    return RaycastFrom(screen, std::numeric_limits<int>::min());
}

std::vector<RaycastResult> EventSystem::RaycastFrom(Vector2 screen, int minSortingOrder) {
    std::vector<RaycastResult> hits;
    SceneWalker::CameraScope scope;
    for (const DrawRoot& root : SceneWalker::CollectRoots()) {
        Canvas* canvas = Canvas::OfRoot(root);
        // Canvases below the order asked for are not walked at all.
        if (!canvas || !canvas->RootCanvas()->receivesRaycasts || canvas->sortingOrder < minSortingOrder) continue;
        SceneWalker::Walk(root, [&](GameObject* g, const WalkState& s) {
            if (!s.blocksRaycasts) return;
            if (s.clipped && !s.clip.Contains(screen)) return;  // masked away there
            auto* rt = UIKinds::Find<RectTransform>(g, UIKinds::kRectTransform);
            if (!rt) return;
            bool tested = false, inside = false;
            for (size_t i = 0; i < g->Components().size(); ++i) {
                if (!(UIKinds::KindsAt(g, i) & UIKinds::kGraphic)) continue;
                auto* graphic = static_cast<Graphic*>(g->Components()[i].get());
                if (!graphic->Enabled() || !graphic->raycastTarget) continue;
                if (!tested) {
                    Vector3 local = g->transform->InverseTransformPoint(s.FromScreen(screen));
                    inside = rt->LocalRect().Contains(local.xy());
                    tested = true;
                }
                if (inside) hits.push_back({g, graphic, canvas, screen});
            }
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverUI(Vector2 screen) { return !RaycastAll(screen).empty(); }

bool EventSystem::IsPointerOverUI(Vector2 screen, int minSortingOrder) {
    return !RaycastFrom(screen, minSortingOrder).empty();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    const auto& pointers = Input::Pointers();
    if (pointerId < 0) {
        if (Engine* e = Engine::Current(); e && e->GetInput().primary >= 0) pointerId = e->GetInput().primary;
        else return IsPointerOverUI(Input::PointerPosition());
    }
    for (const auto& p : pointers)
        if (p.id == pointerId) return IsPointerOverUI(p.position);
    auto& last = state().lastPosition;
    if (auto it = last.find(pointerId); it != last.end()) return IsPointerOverUI(it->second);
    return false;
}

GameObject* EventSystem::CurrentSelectedGameObject() { return state().selected.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    State& s = state();
    GameObject* old = s.selected.Get();
    if (old == obj) return;
    s.selected = obj;
    if (old)
        if (auto* sel = EventSystem::HandlerOf(old)) sel->OnDeselect();
    if (obj && s.selected.Get() == obj)
        if (auto* sel = EventSystem::HandlerOf(obj)) sel->OnSelect();
}

void EventSystem::SetEnabled(bool enabled) { state().enabled = enabled; }
bool EventSystem::IsEnabled() { return state().enabled; }

void EventSystem::Process(Component* caller) {
    Engine* e = Engine::Current();
    if (!e) return;
    State& s = state();
    if (s.frame == e->FrameCount()) return;
    s.frame = e->FrameCount();
    s.guard = caller;
    s.hadGuard = caller != nullptr;
    if (!s.enabled) {
        s.pressed.clear();
        return;
    }
    // The events of this frame, copied: listeners may load scenes or make objects.
    const std::vector<InputEvent> events = Input::FrameEvents();
    for (const auto& ev : events) {
        if (ev.type == InputEvent::Type::PointerDown) {
            s.lastPosition[ev.pointerId] = ev.position;
            bool hit = false;
            Selectable* target = topHandler(ev.position, hit);
            // A press elsewhere ends the editing of the focused control.
            if (GameObject* sel = s.selected.Get(); sel && (!target || target->gameObject != sel))
                SetSelectedGameObject(nullptr);
            if (!target) continue;
            s.pressed[ev.pointerId] = {Ref<Selectable>(target), ev.position};
            if (target->IsInteractable()) target->OnPointerDown({ev.pointerId, ev.position, ev.position});
        } else if (ev.type == InputEvent::Type::PointerMove) {
            s.lastPosition[ev.pointerId] = ev.position;
        } else if (ev.type == InputEvent::Type::PointerUp) {
            s.lastPosition[ev.pointerId] = ev.position;
            auto it = s.pressed.find(ev.pointerId);
            if (it == s.pressed.end()) continue;
            Press press = it->second;
            s.pressed.erase(it);
            Selectable* target = press.target.Get();
            if (!target) continue;
            PointerEventData data{ev.pointerId, ev.position, press.position};
            target->OnPointerUp(data);
            bool hit = false;
            if (topHandler(ev.position, hit) != target) continue;
            if (target->IsActiveAndEnabled() && target->IsInteractable()) target->OnPointerClick(data);
        }
    }
}

}  // namespace engine
