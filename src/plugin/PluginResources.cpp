#include "plugin/PluginResources.h"

#include "engine/Transform.h"
#include "plugin/ui/parentalgate/ParentalGate.h"

namespace BrelkPlugin {

void PluginResources::Awake() {
    if (auto* gate = ParentalGate.Get()) gate->gameObject->SetActive(false);
}

engine::GameObject* PluginResources::GetChild(const std::string& path) const {
    if (path.empty()) return nullptr;
    engine::Transform* t = transform->Find(path);
    return t ? t->gameObject : nullptr;
}

}  // namespace BrelkPlugin
