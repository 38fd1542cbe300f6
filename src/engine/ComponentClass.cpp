/*
 * Gives each class a dense index and records, per pair of classes, whether one is the other. The
 * indices are behind a mutex; the table of answers has no lock.
 */
#include "engine/ComponentClass.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

struct Indices {
    std::mutex mutex;
    std::unordered_map<std::type_index, int> byType;
};

// Never destroyed: components may still be asked about while the program's statics go.
Indices& indices() {
    static Indices* all = new Indices;
    return *all;
}

}  // namespace

int ComponentClass::IndexOf(const std::type_info& type) {
    Indices& all = indices();
    std::lock_guard lock(all.mutex);
    // The size is read before the insertion, so the first class gets 0 and the next 1; a class
    // already present keeps its index.
    auto [it, added] = all.byType.try_emplace(std::type_index(type), static_cast<int>(all.byType.size()));
    return it->second;
}

int ComponentClass::Count() {
    Indices& all = indices();
    std::lock_guard lock(all.mutex);
    return static_cast<int>(all.byType.size());
}

bool ComponentClass::Learn(int type, int cls, bool yes) {
    if (!isA_) isA_ = new std::vector<std::vector<uint8_t>>;
    auto& table = *isA_;
    if (static_cast<size_t>(type) >= table.size()) table.resize(static_cast<size_t>(type) + 1);
    auto& row = table[static_cast<size_t>(type)];
    // Grows only as far as needed: in an empty table, type 3 and cls 5 make four rows, the last
    // with six cells, the new ones 0 for not yet known.
    if (static_cast<size_t>(cls) >= row.size()) row.resize(static_cast<size_t>(cls) + 1, 0);
    row[static_cast<size_t>(cls)] = yes ? 2 : 1;
    return yes;
}

}  // namespace engine
