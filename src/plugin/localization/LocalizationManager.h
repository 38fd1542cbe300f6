#pragma once
// Texts, fonts and images by id in the device's language, with English as the fallback, from the
// localization table of the plugin resources. Lookups answer with the caller's default when neither
// language has the entry, and always while the manager is not ready (no table, or a table with an
// error, which is logged).
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/Resources.h"
#include "plugin/localization/LocalizationData.h"

namespace BrelkPlugin::Localization::CSV {

class LocalizationManager {
public:
    // Loads PluginManager::Instance()->Resources->Localization, when there is one, for the game's language
    // (GameLanguage).
    LocalizationManager();
    // Loads the given table (none: not ready, without an error) for the device's language.
    explicit LocalizationManager(const std::optional<engine::TextAsset>& table);
    // Loads the given table for the named language ("French").
    LocalizationManager(const std::optional<engine::TextAsset>& table, std::string language);

    // The English name of the game's language: the one chosen in the settings (WordBook::Chosen), else the
    // device's. The words of the boards are in the same language (WordBook::Current).
    static std::string GameLanguage();

    bool isReady() const { return isReady_; }
    // The language the table was loaded for.
    const std::string& language() const { return language_; }

    std::string GetText(const std::string& id, const std::string& defValue) const {
        return Get<std::string>(id, defValue, "Text");
    }
    LocalizedFont GetFont(const std::string& id, const LocalizedFont& defValue) const {
        return Get<LocalizedFont>(id, defValue, "Font");
    }
    LocalizedSprite GetSprite(const std::string& id, const LocalizedSprite& defValue) const {
        return Get<LocalizedSprite>(id, defValue, "Sprite");
    }

    template <class E>
    E Get(const std::string& id, const E& defValue, const std::string& column) const {
        if (!isReady_) return defValue;
        for (const LocalizationData* table : {localizationData_2.get(), defLocalizationData.get()}) {
            if (!table) continue;
            auto col = table->data().find(column);
            if (col == table->data().end()) continue;
            auto entry = col->second.find(id);
            if (entry == col->second.end()) continue;
            if (auto* v = std::get_if<E>(&entry->second)) return *v;
        }
        return defValue;
    }

private:
    void Load(const std::string& text);

    std::shared_ptr<LocalizationData> localizationData_2;
    std::shared_ptr<LocalizationData> defLocalizationData;
    bool isReady_ = false;
    std::string language_;
};

}  // namespace BrelkPlugin::Localization::CSV
