#pragma once
// The request of one asset of an asset bundle (AssetBundle::LoadAssetAsync): an operation that is done
// when it is returned, since a bundle's assets are in memory once it is loaded.
#include <memory>

#include "engine/AssetBundle.h"
#include "engine/AsyncOperation.h"

namespace engine {

class AssetBundleRequest : public AsyncOperation {
public:
    // The asset, or nullptr when the request failed (error() says why).
    std::shared_ptr<const AssetBundle::Asset> asset;
};

}  // namespace engine
