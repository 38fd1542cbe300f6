#pragma once
// Reads and writes the fields of a scene's configuration record: a JSON object that names the scene
// ("sceneId") and the asset bundle that holds it ("bundleName").
//
// A record that is not a JSON object, or that lacks the field, reads as an empty text (logged); a field
// that holds a number or a truth value reads as its JSON text (bytes that are not UTF-8 replaced). Setting a
// field on a record that is null makes it an object; on anything else but an object the record is left as it
// was (logged).
#include <nlohmann/json.hpp>
#include <string>

class Tovi_JSONHelper {
public:
    static constexpr const char* sceneId = "sceneId";

    static std::string GetSceneIDName(const nlohmann::json& configData);
    // Removes "sceneId" when the record has it, then adds it with the new value.
    static void SetSceneIDName(nlohmann::json& configData, const std::string& newValue);
    static std::string GetBundleName(const nlohmann::json& configData);
    static void SetBundleName(nlohmann::json& configData, const std::string& newValue);

private:
    // Reserved: no operation reads or writes these.
    static constexpr const char* worldName = "worldName";
    static constexpr const char* nextSceneType = "nextSceneType";
    static constexpr const char* bundleName = "bundleName";

    static std::string Get(const nlohmann::json& configData, const char* key);
    static void Set(nlohmann::json& configData, const char* key, const std::string& newValue);
};
