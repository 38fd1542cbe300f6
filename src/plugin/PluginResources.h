#pragma once
// Sits beside PluginManager: the localization table and the templates of the plugin's panels, all set
// by the scene that carries the plugin object. The templates are hidden at start-up; showing a panel
// copies its template.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace BrelkPlugin {

namespace UI::Parentalgate {
class ParentalGate;
}
namespace UI::RateUs {
class RateUs;
class RateUsDialog;
}  // namespace UI::RateUs
namespace UI::Feedback {
class Feedback;
}
namespace UI::ConsentDemo {
class ConsentDialog;
}

class PluginResources : public engine::Component {
public:
    // The localization table (tilde-separated, see LocalizationData).
    std::optional<engine::TextAsset> Localization;
    // Template of the two-button rate-us question.
    engine::Ref<BrelkPlugin::UI::RateUs::RateUsDialog> RateUsDialog;
    // Template of the parental gate panel.
    engine::Ref<BrelkPlugin::UI::Parentalgate::ParentalGate> ParentalGate;
    // Template of the feedback form.
    engine::Ref<BrelkPlugin::UI::Feedback::Feedback> Feedback;
    // Template of the star-rating panel.
    engine::Ref<BrelkPlugin::UI::RateUs::RateUs> RateUsStar;
    // Template of the privacy panel ("Consent PrivacyPolicy").
    engine::Ref<BrelkPlugin::UI::ConsentDemo::ConsentDialog> ConsentPrivacyPolicy;

    // The scene object below this one named by a name or a path of names ("Panel/Keys"), or nullptr.
    engine::GameObject* GetChild(const std::string& path) const;
    // The component of type T on that child; nullptr without such a child or component.
    template <class T>
    T* GetChildComponent(const std::string& path) const {
        engine::GameObject* g = GetChild(path);
        return g ? g->GetComponent<T>() : nullptr;
    }

protected:
    void Awake() override;
};

}  // namespace BrelkPlugin
