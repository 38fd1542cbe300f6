#include "engine/ObjectLayer.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Made on first use, never destroyed: objects may still change layers while the program's statics go.
std::vector<ObjectLayer::Listener>& listeners() {
    static auto* all = new std::vector<ObjectLayer::Listener>;
    return *all;
}

}  // namespace

void ObjectLayer::AddListener(Listener listener) {
    auto& all = listeners();
    if (listener && std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

ObjectLayer& ObjectLayer::operator=(int layer) {
    if (layer == value_) return *this;
    const int previous = value_;
    value_ = layer;
    if (owner_)
        for (Listener l : listeners()) l(*owner_, previous);
    return *this;
}

}  // namespace engine
