#pragma once
// Copies of a 3D vector with some components replaced, and interpolation of two vectors along a curve.
#include "engine/Math.h"
#include "interaction/library/EasingFunction.h"

namespace Library::Extensions {

class Vector3Extension {
public:
    static engine::Vector3 Clone(engine::Vector3 v) { return v; }
    static engine::Vector3 SetX(engine::Vector3 v, float newX) { return {newX, v.y, v.z}; }
    static engine::Vector3 SetY(engine::Vector3 v, float newY) { return {v.x, newY, v.z}; }
    static engine::Vector3 SetZ(engine::Vector3 v, float newZ) { return {v.x, v.y, newZ}; }
    static engine::Vector3 SetXYZ(engine::Vector3, float newX, float newY, float newZ) {
        return {newX, newY, newZ};
    }
    // alpha is clamped into 0..1; then each component is easingFunc(start, end, alpha), x, y, then z.
    static engine::Vector3 Lerp(engine::Vector3 start, engine::Vector3 end, float alpha,
                                const EasingFunction::Function& easingFunc);
};

}  // namespace Library::Extensions
