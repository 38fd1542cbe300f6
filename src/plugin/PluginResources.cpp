/*
 * Holds the plugin's panel templates, switches them off at start-up so that they serve as patterns
 * for copies, and looks up scene objects below its own by path.
 */
#include "plugin/PluginResources.h"

#include "engine/Transform.h"
#include "plugin/ui/consent/ConsentDialog.h"
#include "plugin/ui/feedback/Feedback.h"
#include "plugin/ui/parentalgate/ParentalGate.h"
#include "plugin/ui/rateus/RateUs.h"
#include "plugin/ui/rateus/RateUsDialog.h"

namespace BrelkPlugin {

namespace {
// Deactivates the template's whole scene object, not just the component; an unset template is
// skipped, so a scene may leave some out.
template <class T>
void hide(const engine::Ref<T>& templ) {
    if (T* t = templ.Get()) t->gameObject->SetActive(false);
}
}  // namespace

// The templates are only copied; the copies are shown.
void PluginResources::Awake() {
    hide(RateUsDialog);
    hide(ParentalGate);
    hide(Feedback);
    hide(RateUsStar);
    hide(ConsentPrivacyPolicy);
}

engine::GameObject* PluginResources::GetChild(const std::string& path) const {
    if (path.empty()) return nullptr;
    engine::Transform* t = transform->Find(path);
    return t ? t->gameObject : nullptr;
}

}  // namespace BrelkPlugin
