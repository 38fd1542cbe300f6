#pragma once
// The store behind the preferences in a browser: one entry of the page's local storage per location,
// holding every value as one JSON document. A batch is applied to a copy and written back with a single
// setItem, so a reload sees the store before the batch or after it, never half of it.
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace engine::web {

class WebKeyValueStore final : public KeyValueStore {
public:
    explicit WebKeyValueStore(std::string key) : key_(std::move(key)) {}
    std::string Location() const override { return "browser storage '" + key_ + "'"; }
    StoreOutcome LoadAll(std::map<std::string, StoredValue>& entries, int& skipped) override;
    StoreOutcome Write(const KeyValueBatch& batch, std::chrono::milliseconds maxWait) override;

    // The storage entry's text, or nullopt when there is none; and writing one (false when the browser
    // refused: storage full or turned off).
    static std::optional<std::string> ReadItem(const std::string& key);
    static bool WriteItem(const std::string& key, const std::string& text);
    static void RemoveItem(const std::string& key);

    // Parses a stored document; false when it is not one of ours.
    static bool Parse(const std::string& text, std::map<std::string, StoredValue>& entries, int& skipped);
    static std::string Serialize(const std::map<std::string, StoredValue>& entries);

private:
    std::string key_;
};

}  // namespace engine::web
