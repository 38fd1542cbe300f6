#pragma once
// What a collider-against-collider query takes into account: trigger colliders or not, and a layer mask
// when useLayerMask is set.
namespace engine {

struct ContactFilter2D {
    bool useTriggers = false;
    bool useLayerMask = false;
    int layerMask = -1;  // every layer

    void SetLayerMask(int mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    void NoFilter() {
        useTriggers = true;
        useLayerMask = false;
        layerMask = -1;
    }
};

}  // namespace engine
