#pragma once
// Copies of a 2D vector with some components replaced, and interpolation of two vectors along a curve.
#include "engine/Math.h"
#include "interaction/library/EasingFunction.h"

namespace Library::Extensions {

class Vector2Extension {
public:
    static engine::Vector2 SetX(engine::Vector2 v, float newX) { return {newX, v.y}; }
    static engine::Vector2 SetY(engine::Vector2 v, float newY) { return {v.x, newY}; }
    static engine::Vector2 SetXY(engine::Vector2, float newX, float newY) { return {newX, newY}; }
    // alpha is clamped into 0..1; then each component is easingFunc(start, end, alpha), x first.
    static engine::Vector2 Lerp(engine::Vector2 start, engine::Vector2 end, float alpha,
                                const EasingFunction::Function& easingFunc);
};

}  // namespace Library::Extensions
