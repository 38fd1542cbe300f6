#include "appflow/Tovi_JSONHelper.h"

#include "engine/Log.h"

std::string Tovi_JSONHelper::GetSceneIDName(const nlohmann::json& configData) {
    return Get(configData, sceneId);
}

void Tovi_JSONHelper::SetSceneIDName(nlohmann::json& configData, const std::string& newValue) {
    Set(configData, sceneId, newValue);
}

std::string Tovi_JSONHelper::GetBundleName(const nlohmann::json& configData) {
    return Get(configData, bundleName);
}

void Tovi_JSONHelper::SetBundleName(nlohmann::json& configData, const std::string& newValue) {
    Set(configData, bundleName, newValue);
}

std::string Tovi_JSONHelper::Get(const nlohmann::json& configData, const char* key) {
    if (!configData.is_object()) {
        engine::Debug::LogWarning(
            std::string("Tovi_JSONHelper: the scene record is not a JSON object; no \"") + key + "\"");
        return {};
    }
    const auto field = configData.find(key);
    if (field == configData.end()) {
        engine::Debug::LogWarning(std::string("Tovi_JSONHelper: the scene record has no \"") + key + "\"");
        return {};
    }
    if (field->is_string()) return field->get<std::string>();
    if (field->is_null()) return {};
    // A field that code set to a list or an object may hold text that is not UTF-8: replaced, not thrown.
    return field->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Tovi_JSONHelper::Set(nlohmann::json& configData, const char* key, const std::string& newValue) {
    if (configData.is_null()) configData = nlohmann::json::object();
    if (!configData.is_object()) {
        engine::Debug::LogError(std::string("Tovi_JSONHelper: the scene record is not a JSON object; \"") +
                                key + "\" is not set");
        return;
    }
    configData.erase(key);
    configData[key] = newValue;
}
