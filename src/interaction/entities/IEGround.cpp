#include "interaction/entities/IEGround.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "interaction/core/ID.h"
#include "interaction/entities/IObject.h"
#include "interaction/library/LerpFunction.h"

using engine::Vector3;
using Library::EasingFunction;
using Library::LerpFunction;

void IEGround::Init() {
    id = ID::GROUND;
    if (depth <= 0) depth = Top() - Bottom();
    startZ = transform->Position().z - depth;
    if (engine::BoxCollider2D* c = MainCollider()) {
        c->size = {width, height};
        c->offset = {0, 0};
    }
}

float IEGround::GetZOrder(float bottom) {
    if (!(height > 0)) return startZ;
    return startZ + depth * ((bottom - Bottom()) / height);
}

bool IEGround::OnHandleInteractee(IObject* interactee) {
    if (!interactee || interactee->Bottom() < Bottom()) return false;
    const Vector3 p = interactee->Position();
    interactee->OnPositionUpdate({p.x, p.y, GetZOrder(interactee->Bottom())});
    return true;
}

bool IEGround::OnHandleInteracteeFromTop(IObject* interactee, Vector3 raycastPoint) {
    if (!interactee) return false;
    const Vector3 newPos = interactee->PositionAfterSettingBottom(raycastPoint.y);
    // The object's new centre, not its bottom, sets the depth here.
    const float z = GetZOrder(newPos.y);
    auto curve = interactee->Bottom() < Bottom() ? &EasingFunction::Linear : &EasingFunction::EaseOutBounce;
    interactee->MoveTo({newPos.x, newPos.y, z},
                       LerpFunction::GetLerpFunction(curve, engine::Time::DeltaTime()), false);
    return true;
}
