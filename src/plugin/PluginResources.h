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

class PluginResources : public engine::Component {
public:
    // The localization table (tilde-separated, see LocalizationData).
    std::optional<engine::TextAsset> Localization;
    // Template of the parental gate panel.
    engine::Ref<BrelkPlugin::UI::Parentalgate::ParentalGate> ParentalGate;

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
