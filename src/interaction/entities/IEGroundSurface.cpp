/*
 * Takes released objects onto a surface; both ways of offering one end in the same
 * attach-and-glide step, which does not use the ray's hit point.
 */
#include "interaction/entities/IEGroundSurface.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "interaction/core/ID.h"
#include "interaction/entities/IObject.h"
#include "interaction/library/LerpFunction.h"

using engine::Vector3;
using Library::EasingFunction;
using Library::LerpFunction;

void IEGroundSurface::Init() {
    id = ID::GROUNDSURFACE;
}

bool IEGroundSurface::OnHandleInteractee(IObject* interactee) {
    if (!interactee || interactee->Bottom() < Bottom()) return false;
    // Attached first, because the glide below runs in the surface's local coordinates.
    interactee->SetParent(this, nullptr);
    Vector3 target = transform->InverseTransformPoint(interactee->PositionAfterSettingBottom(Top() + localY));
    target.z = localZ;
    // Chosen by the bottom's height before the move: with the top at 2, a bottom at 1.5 rises
    // linearly, one at 2 or 3 bounces.
    std::shared_ptr<LerpFunction> motion =
        interactee->Bottom() < Top()
            ? LerpFunction::GetLerpFunction(&EasingFunction::Linear, 5 * engine::Time::DeltaTime())
            : LerpFunction::GetGroundHitFunction();
    interactee->MoveTo(target, motion, true);
    return true;
}

bool IEGroundSurface::OnHandleInteracteeFromTop(IObject* interactee, Vector3) {
    return OnHandleInteractee(interactee);
}
