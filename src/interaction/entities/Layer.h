#pragma once
// The layer names of touch scenes. Every entity's object is on INTERACTABLE_8 (main colliders live
// there); the touch colliders of interactive objects are on TOUCHABLE_9, the only layer pointer queries
// look at.
class Layer {
public:
    static constexpr const char* INTERACTABLE_8 = "Layer_8";
    static constexpr const char* TOUCHABLE_9 = "Layer_9";
};
