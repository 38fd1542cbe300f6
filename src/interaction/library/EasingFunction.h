#pragma once
// Easing curves (start, end, value) -> number: value 0 gives start, value 1 gives end. Robert Penner's
// equations: linear, quadratic ease-out, cubic ease-out and bounce ease-out.
#include <functional>

namespace Library {

class EasingFunction {
public:
    using Function = std::function<float(float start, float end, float value)>;

    static float Linear(float start, float end, float value);
    // start - (end - start) * value * (value - 2): fast at first, slowing to a stop.
    static float EaseOutQuad(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    // Falls to end and bounces three times, each lower; first reaches end at value 1 / 2.75.
    static float EaseOutBounce(float start, float end, float value);
};

}  // namespace Library
