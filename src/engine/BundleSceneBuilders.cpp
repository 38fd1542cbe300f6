/*
 * Keeps the game's scene builders in one map ordered by name, which registration writes and the
 * lookups read.
 */
#include "engine/BundleSceneBuilders.h"

#include <map>

namespace engine {
namespace {

// Made on the first call, so registering from another file's static initialiser works; std::less<>
// lets a string_view be looked up without building a string.
std::map<std::string, BundleSceneBuilder, std::less<>>& builders() {
    static std::map<std::string, BundleSceneBuilder, std::less<>> b;
    return b;
}

}  // namespace

std::string BundleScene::Parameter(const std::string& key, const std::string& fallback) const {
    auto it = info.parameters.find(key);
    return it == info.parameters.end() ? fallback : it->second;
}

void BundleSceneBuilders::Register(const std::string& name, BundleSceneBuilder builder) {
    builders()[name] = std::move(builder);
}

bool BundleSceneBuilders::Has(std::string_view name) {
    auto it = builders().find(name);
    // A name registered with an empty function counts as absent, since Find returns an empty
    // function for it too.
    return it != builders().end() && it->second;
}

BundleSceneBuilder BundleSceneBuilders::Find(std::string_view name) {
    auto it = builders().find(name);
    return it == builders().end() ? BundleSceneBuilder{} : it->second;
}

std::vector<std::string> BundleSceneBuilders::Names() {
    std::vector<std::string> out;
    for (auto& [name, builder] : builders()) out.push_back(name);
    return out;
}

}  // namespace engine
