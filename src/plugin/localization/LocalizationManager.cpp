#include "plugin/localization/LocalizationManager.h"

#include "common/WordBook.h"
#include "engine/Log.h"
#include "plugin/PluginManager.h"
#include "plugin/PluginResources.h"
#include "plugin/localization/SystemLanguage.h"

namespace BrelkPlugin::Localization::CSV {

namespace {
std::optional<engine::TextAsset> pluginTable() {
    PluginManager* pm = PluginManager::Instance();
    if (!pm || !pm->Resources) return std::nullopt;
    return pm->Resources->Localization;
}
}  // namespace

std::string LocalizationManager::GameLanguage() {
    if (auto chosen = WordBook::Chosen()) return std::string(WordLetters::EnglishName(*chosen));
    return SystemLanguage::EnglishName();
}

LocalizationManager::LocalizationManager() : LocalizationManager(pluginTable(), GameLanguage()) {}

LocalizationManager::LocalizationManager(const std::optional<engine::TextAsset>& table)
    : LocalizationManager(table, SystemLanguage::EnglishName()) {}

LocalizationManager::LocalizationManager(const std::optional<engine::TextAsset>& table, std::string language)
    : language_(std::move(language)) {
    if (table) Load(table->text);
}

void LocalizationManager::Load(const std::string& text) {
    try {
        auto lines = LocalizationData::Split(text, '\n');
        auto device = std::make_shared<LocalizationData>(lines, language_);
        std::shared_ptr<LocalizationData> english =
            language_ == "English" ? device : std::make_shared<LocalizationData>(lines, "English");
        localizationData_2 = std::move(device);
        defLocalizationData = std::move(english);
        isReady_ = true;
    } catch (const std::exception& e) {
        localizationData_2.reset();
        defLocalizationData.reset();
        isReady_ = false;
        engine::Debug::LogException(e);
    }
}

}  // namespace BrelkPlugin::Localization::CSV
