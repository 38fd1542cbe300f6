#pragma once
// Names of the 32 object layers (GameObject::layer) and masks made from them. Built in: 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI". The user layers 8 to 31 are called "Layer_8"
// to "Layer_31" until a game renames them; layers 3, 6 and 7 have no name.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The layer of that name, -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty for an unnamed one or an index outside 0..31.
    static std::string LayerToName(int layer);
    // The bits (1 << layer) of the named layers; names of no layer add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Renames a user layer (8..31); built-in layers keep their names. Returns whether it was renamed. A
    // name another layer has already is refused.
    static bool SetLayerName(int layer, std::string name);
    // Back to the names above.
    static void ResetNames();
};

}  // namespace engine
