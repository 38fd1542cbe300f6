#include "interaction/library/Vector3Extension.h"

#include <algorithm>

namespace Library::Extensions {

engine::Vector3 Vector3Extension::Lerp(engine::Vector3 start, engine::Vector3 end, float alpha,
                                       const EasingFunction::Function& easingFunc) {
    const float a = std::clamp(alpha, 0.f, 1.f);
    const float x = easingFunc(start.x, end.x, a);
    const float y = easingFunc(start.y, end.y, a);
    const float z = easingFunc(start.z, end.z, a);
    return {x, y, z};
}

}  // namespace Library::Extensions
