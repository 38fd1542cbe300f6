#include "appflow/LocalizedLabel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "plugin/PluginManager.h"
#include "plugin/ui/UIManager.h"

LocalizedLabel* LocalizedLabel::Add(engine::GameObject* g, const std::string& id, const std::string& defValue,
                                    std::vector<std::string> values) {
    auto* label = g->AddComponent<LocalizedLabel>();
    label->id = id;
    label->defValue = defValue;
    label->values = std::move(values);
    if (auto* text = g->GetComponent<engine::Text>())
        text->text = BrelkPlugin::UI::UIManager::Localized(id, defValue, label->values);
    return label;
}

void LocalizedLabel::Relabel() {
    if (auto* text = GetComponent<engine::Text>())
        text->text = BrelkPlugin::UI::UIManager::Localized(id, defValue, values);
}

void LocalizedLabel::OnEnable() {
    if (listener_) return;
    listener_ = BrelkPlugin::PluginManager::LanguageChanged().AddListener([this] { Relabel(); });
}

void LocalizedLabel::OnDisable() {
    if (!listener_) return;
    BrelkPlugin::PluginManager::LanguageChanged().RemoveListener(listener_);
    listener_ = 0;
}

void LocalizedLabel::Start() {
    if (!GetComponent<engine::Text>()) {
        engine::Debug::LogError("LocalizedLabel: \"" + id + "\" has no Text to show it", gameObject);
        return;
    }
    Relabel();
}
