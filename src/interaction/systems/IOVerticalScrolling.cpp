/*
 * Eases the camera's height towards targetPosition each frame and keeps it within limits worked
 * out from the system's area. Init has to run first, because the limits are zero until then and
 * would pin the view to height 0.
 */
#include "interaction/systems/IOVerticalScrolling.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "interaction/library/Vector3Extension.h"
#include "interaction/systems/InteractiveSystem.h"

using engine::Vector2;
using engine::Vector3;
using Library::Extensions::Vector3Extension;

void IOVerticalScrolling::Init() {
    lockX = true;
    lockY = false;
    InteractiveSystem* sys = iSystem.Get();
    if (!sys) return;
    if (engine::Camera* cam = sys->Camera()) targetPosition = cam->transform->Position();
    TakeSystemArea();
    // The limits are for the camera's centre, so half the view height comes off each end: an area
    // from -10 to 10 with a view 12 high lets the centre move from -4 to 4.
    bottomLimit = bottomLimitSoft = Bottom() + sys->cameraSize.y * 0.5f;
    topLimit = topLimitSoft = Top() - sys->cameraSize.y * 0.5f;
    // An area lower than the view: the camera stays at its middle.
    if (bottomLimit > topLimit)
        bottomLimit = bottomLimitSoft = topLimit = topLimitSoft = (Bottom() + Top()) * 0.5f;
}

void IOVerticalScrolling::IUpdate() {
    InteractiveSystem* sys = iSystem.Get();
    if (!sys) return;
    const bool held = pointerId != EMPTY;
    // Only a free view has its target pulled back; while a pointer holds it the target may lie
    // outside, and the clamp on newCamPosition.y alone limits the camera.
    if (!held) targetPosition.y = std::clamp(targetPosition.y, bottomLimitSoft, topLimitSoft);
    const float camY = sys->CameraPosition().y;
    // A held view covers the whole distance at once; a free one covers a tenth per frame, so from
    // 0 towards 10 it goes to 1, then 1.9.
    const float t = held ? 1.f : FOLLOW_RATE;
    newCamPosition.y = std::clamp(camY + (targetPosition.y - camY) * t, bottomLimit, topLimit);
    sys->CameraPositionY(newCamPosition.y);
    if (engine::Camera* cam = sys->Camera())
        cam->transform->SetPosition(Vector3Extension::SetY(cam->transform->Position(), newCamPosition.y));
    AutoScrollUpdate();
}

bool IOVerticalScrolling::OnTap() {
    engine::Debug::Log("verticle scrollable tapped " + gameObject->name, gameObject);
    return true;
}

bool IOVerticalScrolling::OnHandleInteractee(IObject* interactee) {
    engine::Debug::Log("onteracteee " + (interactee ? interactee->gameObject->name : std::string()),
                       gameObject);
    return true;
}

bool IOVerticalScrolling::OnHandleInteractor(IEntity* intercator) {
    engine::Debug::Log("interactorrr " + (intercator ? intercator->gameObject->name : std::string()),
                       gameObject);
    return true;
}
