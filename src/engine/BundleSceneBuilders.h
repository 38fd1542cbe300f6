#pragma once
// The builders a scene of an asset bundle may name. A bundle's scene is a description: the name of one
// of these builders and the parameters it is built with. The game registers its builders at start-up;
// a bundle whose scene names a builder that is not registered is refused when it is read.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetBundle.h"

namespace engine {

class Scene;

// What a builder is given: the loaded bundle (for its assets) and the scene's description.
struct BundleScene {
    std::shared_ptr<const AssetBundle> bundle;
    const AssetBundle::SceneInfo& info;
    // The parameter's value, or fallback when the description has none.
    std::string Parameter(const std::string& key, const std::string& fallback = {}) const;
};

using BundleSceneBuilder = std::function<void(Scene&, const BundleScene&)>;

class BundleSceneBuilders {
public:
    // Registers (or replaces) a builder. Names are letters, digits and '_'.
    static void Register(const std::string& name, BundleSceneBuilder builder);
    static bool Has(std::string_view name);
    // An empty function when there is none of that name.
    static BundleSceneBuilder Find(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine
