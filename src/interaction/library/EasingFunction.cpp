#include "interaction/library/EasingFunction.h"

namespace Library {

float EasingFunction::Linear(float start, float end, float value) {
    return start + (end - start) * value;
}

float EasingFunction::EaseOutQuad(float start, float end, float value) {
    return start - (end - start) * value * (value - 2);
}

float EasingFunction::EaseOutCubic(float start, float end, float value) {
    const float v = value - 1;
    return start + (end - start) * (v * v * v + 1);
}

float EasingFunction::EaseOutBounce(float start, float end, float value) {
    const float d = end - start;
    constexpr float k = 7.5625f, w = 2.75f;
    float v = value;
    if (v < 1 / w) return start + d * (k * v * v);
    if (v < 2 / w) {
        v -= 1.5f / w;
        return start + d * (k * v * v + 0.75f);
    }
    if (v < 2.5f / w) {
        v -= 2.25f / w;
        return start + d * (k * v * v + 0.9375f);
    }
    v -= 2.625f / w;
    return start + d * (k * v * v + 0.984375f);
}

}  // namespace Library
