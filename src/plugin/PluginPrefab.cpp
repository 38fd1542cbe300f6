#include "plugin/PluginPrefab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginResources.h"
#include "plugin/ui/parentalgate/ParentalGate.h"
#include "plugin/ui/parentalgate/ParentalGateTemplate.h"

namespace BrelkPlugin {

engine::GameObject* PluginPrefab::Create(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    // The resources come first: the manager takes them at its start-up.
    auto* resources = root->AddComponent<PluginResources>();
    resources->Localization = engine::Resources::LoadText("localization");
    if (!resources->Localization) engine::Debug::LogWarning("The localization table is missing from the resources");
    resources->ParentalGate = UI::Parentalgate::ParentalGateTemplate::Build(root);
    root->AddComponent<PluginManager>();
    return root;
}

}  // namespace BrelkPlugin
