#pragma once
// How an object's move (IObject::MoveTo) travels: the curve each coordinate follows, the progress added
// per step (progress runs 0..1), the seconds between steps (none: one step per frame), what to call with
// the object when it arrives, and whether the move plays the object's ground-hit sound once on the way.
#include <functional>
#include <memory>
#include <optional>

#include "interaction/library/EasingFunction.h"

class IObject;

namespace Library {

class LerpFunction {
public:
    using IObjectDelegate = std::function<void(IObject*)>;

    EasingFunction::Function function;
    float step = 0;
    std::optional<float> wait;
    IObjectDelegate OnFinish;
    bool playGroundHitSound = false;

    static std::shared_ptr<LerpFunction> GetLerpFunction(EasingFunction::Function function, float step,
                                                         std::optional<float> wait = std::nullopt);
    // The bounce of an object landing on the ground: bounce ease-out, step 0.03, one step per frame, with
    // the ground-hit sound. It writes 35 positions and plays the sound at the 14th.
    static std::shared_ptr<LerpFunction> GetGroundHitFunction();
};

}  // namespace Library
