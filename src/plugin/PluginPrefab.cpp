/*
 * Assembles the plugin's scene object in code: one root that carries the resources component, five
 * panel templates built below it, and the manager. Ensure reuses a living object where it can and
 * calls Create otherwise, while a direct call to Create makes a new object each time.
 */
#include "plugin/PluginPrefab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginResources.h"
#include "plugin/ui/consent/ConsentDialog.h"
#include "plugin/ui/consent/ConsentDialogTemplate.h"
#include "plugin/ui/feedback/Feedback.h"
#include "plugin/ui/feedback/FeedbackTemplate.h"
#include "plugin/ui/parentalgate/ParentalGate.h"
#include "plugin/ui/parentalgate/ParentalGateTemplate.h"
#include "plugin/ui/rateus/RateUs.h"
#include "plugin/ui/rateus/RateUsDialog.h"
#include "plugin/ui/rateus/RateUsDialogTemplate.h"
#include "plugin/ui/rateus/RateUsTemplate.h"

namespace BrelkPlugin {

namespace {
// Set by Ensure alone; an object from a direct call to Create is found again through its manager,
// once that is running.
engine::Ref<engine::GameObject> g_made;
}  // namespace

engine::GameObject* PluginPrefab::Ensure() {
    if (PluginManager* pm = PluginManager::Instance()) return pm->gameObject;
    // Covers the gap before the manager starts: two screens asking during one scene build share
    // this object. One already marked for destruction doesn't count, so a fresh one replaces it.
    if (engine::GameObject* made = g_made.Get(); made && !made->IsPendingDestroy()) return made;
    g_made = Create();
    return g_made.Get();
}

engine::GameObject* PluginPrefab::Create(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    // The resources come first: the manager takes them at its start-up.
    auto* resources = root->AddComponent<PluginResources>();
    resources->Localization = engine::Resources::LoadText("localization");
    // A missing table is no reason to stop: the object is still built, with Localization left
    // empty.
    if (!resources->Localization) engine::Debug::LogWarning("The localization table is missing from the resources");
    resources->RateUsDialog = UI::RateUs::RateUsDialogTemplate::Build(root);
    resources->ParentalGate = UI::Parentalgate::ParentalGateTemplate::Build(root);
    resources->Feedback = UI::Feedback::FeedbackTemplate::Build(root);
    resources->RateUsStar = UI::RateUs::RateUsTemplate::Build(root);
    resources->ConsentPrivacyPolicy = UI::ConsentDemo::ConsentDialogTemplate::Build(root);
    root->AddComponent<PluginManager>();
    return root;
}

}  // namespace BrelkPlugin
