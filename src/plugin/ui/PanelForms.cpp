#include "plugin/ui/PanelForms.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace BrelkPlugin::UI {

PanelForms::Entry& PanelForms::Add(const std::string& path) {
    Place now{{0.5f, 0.5f}, {0, 0}, {0, 0}};
    if (engine::Transform* t = transform->Find(path))
        if (auto* rect = t->gameObject->GetComponent<engine::RectTransform>())
            now = {rect->pivot, rect->anchoredPosition, rect->sizeDelta};
    entries.push_back({path, now, now});
    return entries.back();
}

bool PanelForms::Landscape() { return engine::Screen::Width() > engine::Screen::Height(); }

void PanelForms::Apply() {
    seen_ = {engine::Screen::Width(), engine::Screen::Height()};
    const bool wide = Landscape();
    for (const Entry& e : entries) {
        engine::Transform* t = transform->Find(e.path);
        auto* rect = t ? t->gameObject->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            engine::Debug::LogWarning("A panel has no " + e.path + " to place", gameObject);
            continue;
        }
        const Place& p = wide ? e.landscape : e.portrait;
        rect->Place(p.anchor, p.position, p.size);
    }
}

void PanelForms::Start() { Apply(); }

void PanelForms::Update() {
    if (engine::Screen::Width() != seen_.x || engine::Screen::Height() != seen_.y) Apply();
}

}  // namespace BrelkPlugin::UI
