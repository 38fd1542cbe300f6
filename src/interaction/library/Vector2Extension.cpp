#include "interaction/library/Vector2Extension.h"

#include <algorithm>

namespace Library::Extensions {

engine::Vector2 Vector2Extension::Lerp(engine::Vector2 start, engine::Vector2 end, float alpha,
                                       const EasingFunction::Function& easingFunc) {
    const float a = std::clamp(alpha, 0.f, 1.f);
    const float x = easingFunc(start.x, end.x, a);
    const float y = easingFunc(start.y, end.y, a);
    return {x, y};
}

}  // namespace Library::Extensions
