#include "platform/web/WebKeyValueStoreFactory.h"

#include <emscripten.h>

#include "platform/web/WebKeyValueStore.h"

namespace engine::web {

KeyValueStoreFactory::Opened WebKeyValueStoreFactory::Open(const std::string& location) {
    Opened o;
    if (auto text = WebKeyValueStore::ReadItem(location)) {
        std::map<std::string, StoredValue> entries;
        int skipped = 0;
        if (!WebKeyValueStore::Parse(*text, entries, skipped)) {
            o.outcome = {StoreOutcome::Status::Damaged, "the stored preferences are not a document of ours"};
            return o;
        }
    }
    o.store = std::make_unique<WebKeyValueStore>(location);
    return o;
}

StoreOutcome WebKeyValueStoreFactory::MoveAside(const std::string& location, std::string& movedTo) {
    auto text = WebKeyValueStore::ReadItem(location);
    if (!text) return {};
    movedTo = location + ".damaged-" + std::to_string(static_cast<long long>(emscripten_get_now()));
    if (!WebKeyValueStore::WriteItem(movedTo, *text))
        return {StoreOutcome::Status::Failed, "the browser refused to keep a copy"};
    WebKeyValueStore::RemoveItem(location);
    return {};
}

}  // namespace engine::web
