#pragma once
// Opens preference stores in the browser's local storage; a location names the storage entry.
#include "engine/platform/KeyValueStoreFactory.h"

namespace engine::web {

class WebKeyValueStoreFactory final : public KeyValueStoreFactory {
public:
    Opened Open(const std::string& location) override;
    StoreOutcome MoveAside(const std::string& location, std::string& movedTo) override;
};

}  // namespace engine::web
