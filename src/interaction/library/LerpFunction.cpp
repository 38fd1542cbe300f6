#include "interaction/library/LerpFunction.h"

namespace Library {

std::shared_ptr<LerpFunction> LerpFunction::GetLerpFunction(EasingFunction::Function function, float step,
                                                            std::optional<float> wait) {
    auto f = std::make_shared<LerpFunction>();
    f->function = std::move(function);
    f->step = step;
    f->wait = wait;
    return f;
}

std::shared_ptr<LerpFunction> LerpFunction::GetGroundHitFunction() {
    auto f = GetLerpFunction(&EasingFunction::EaseOutBounce, 0.03f);
    f->playGroundHitSound = true;
    return f;
}

}  // namespace Library
