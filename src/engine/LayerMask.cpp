/*
 * Maps layer numbers to names and back through one table shared by the program, filled with
 * default names on first use. Layers below kFirstUserLayer keep their names; the rest can be
 * renamed as long as no two share a non-empty one.
 */
#include "engine/LayerMask.h"

#include <array>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kFirstUserLayer = 8;

std::array<std::string, LayerMask::kLayerCount> defaultNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    for (int i = kFirstUserLayer; i < LayerMask::kLayerCount; ++i) names[i] = "Layer_" + std::to_string(i);
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& names() {
    static std::array<std::string, LayerMask::kLayerCount> table = defaultNames();
    return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Layers 3, 6 and 7 have no default name, so without this check an empty name would match the
    // first unnamed layer.
    if (name.empty()) return -1;
    const auto& table = names();
    for (int i = 0; i < kLayerCount; ++i)
        if (table[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    // Unknown names add no bit. "Water" and "UI" are layers 4 and 5, so together they give 16 | 32
    // = 48. The shift is unsigned so that layer 31 fits.
    for (std::string_view n : layerNames)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < kFirstUserLayer || layer >= kLayerCount) {
        Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is not a user layer (8..31)");
        return false;
    }
    // Giving a layer its own name again passes, as other equals layer. An empty name passes too,
    // since NameToLayer answers -1 for it, and leaves the layer unnamed.
    if (int other = NameToLayer(name); other >= 0 && other != layer) {
        Debug::LogError("LayerMask: layer " + std::to_string(other) + " is already called \"" + name + "\"");
        return false;
    }
    names()[layer] = std::move(name);
    return true;
}

void LayerMask::ResetNames() {
    names() = defaultNames();
}

}  // namespace engine
