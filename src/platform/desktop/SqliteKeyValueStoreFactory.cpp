/*
 * Forwards both factory calls to the static functions of SqliteKeyValueStore, converting the
 * location string to a file path and keeping no state.
 */
#include "platform/desktop/SqliteKeyValueStoreFactory.h"

#include "platform/desktop/SqliteKeyValueStore.h"

namespace engine::desktop {

KeyValueStoreFactory::Opened SqliteKeyValueStoreFactory::Open(const std::string& location) {
    return SqliteKeyValueStore::Open(location);
}

StoreOutcome SqliteKeyValueStoreFactory::MoveAside(const std::string& location, std::string& movedTo) {
    return SqliteKeyValueStore::MoveAside(location, movedTo);
}

}  // namespace engine::desktop
