/*
 * Decides where an object released in front of a wall comes to rest. Init prepares the ray's layer
 * mask and the fall motion, so it must run before the first release. A release casts a ray down
 * and offers the object to the accepted surfaces in turn; the one that takes it does the moving,
 * and when none does the wall moves the object itself.
 */
#include "interaction/entities/IEWall.h"

#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "interaction/core/ID.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/entities/IObject.h"
#include "interaction/entities/Layer.h"
#include "interaction/systems/InteractiveSystem.h"

using engine::Vector2;
using engine::Vector3;

void IEWall::Init() {
    id = ID::WALL;
    if (engine::BoxCollider2D* c = MainCollider()) {
        c->size = {width, height};
        c->offset = {0, 0};
    }
    lerpFunction = Library::LerpFunction::GetGroundHitFunction();
    const int layer = engine::LayerMask::NameToLayer(Layer::INTERACTABLE_8);
    // A layer index of 8 gives the mask 256; an unknown layer gives 0, which selects no layer.
    filter2D = layer >= 0 ? 1 << layer : 0;
}

bool IEWall::OnHandleInteractee(IObject* interactee) {
    if (!interactee || interactee->Bottom() < Bottom()) return false;
    return HandleGroundBelow(interactee);
}

bool IEWall::HandleGroundBelow(IObject* interactee) {
    InteractiveSystem* sys = GetISystem();
    const Vector3 from = interactee->Position();
    std::vector<engine::RaycastHit2D> raycastHits = engine::Physics2D::RaycastAll(
        from.xy(), Vector2{0, -1}, std::numeric_limits<float>::infinity(), filter2D);
    // Cut before filtering, so hits on things that are no surface use up the limit too.
    if (raycastHits.size() > static_cast<size_t>(MAX_HITS)) raycastHits.resize(MAX_HITS);
    for (const engine::RaycastHit2D& hit : raycastHits) {
        IEntity* entity =
            sys && hit.collider ? sys->GetIEntityByInstanceId(hit.collider->GetInstanceID()) : nullptr;
        if (!entity || entity->id == ID::GROUND || !interactee->onReleaseFilter.IsMatch(entity->id)) continue;
        auto* surface = dynamic_cast<IEGroundSurface*>(entity);
        if (!surface) continue;
        if (surface->OnHandleInteracteeFromTop(interactee, {hit.point.x, hit.point.y, 0})) {
            engine::Debug::Log(interactee->gameObject->name + " handled by " + surface->gameObject->name,
                               surface->gameObject);
            return true;
        }
    }
    // One r serves both axes, so an object that lands lower also stands nearer: with the foot at
    // -4 and r 0.3, the bottom goes to -4.3 and z 0.3 further forward.
    const float r = engine::Random::Range(0.f, 0.5f);
    const Vector3 newPos = interactee->PositionAfterSettingBottom(Bottom() - r);
    interactee->MoveTo({newPos.x, newPos.y, transform->Position().z - depth - r}, lerpFunction, false);
    return true;
}
