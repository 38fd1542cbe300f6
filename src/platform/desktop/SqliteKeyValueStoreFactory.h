#pragma once
// Opens SQLite preference stores; a location is the path of the file.
#include "engine/platform/KeyValueStoreFactory.h"

namespace engine::desktop {

class SqliteKeyValueStoreFactory final : public KeyValueStoreFactory {
public:
    Opened Open(const std::string& location) override;
    StoreOutcome MoveAside(const std::string& location, std::string& movedTo) override;
};

}  // namespace engine::desktop
