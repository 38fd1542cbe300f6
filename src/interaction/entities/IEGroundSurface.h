#pragma once
// Something to stand on: a shelf, a table top, a branch. An object released on it (its bottom not below
// the surface's bottom) is attached under the surface and glides to stand on its top edge, localY above it
// at local z localZ: with a bounce and the ground-hit sound when it comes from above, straight up when it
// was dropped sunk into the surface.
#include "engine/Math.h"
#include "interaction/entities/IEntity.h"

class IEGroundSurface : public IEntity {
public:
    ENGINE_CLONEABLE(IEGroundSurface)

    // Height above the top edge at which objects stand.
    float localY = 0;
    // Local z given to the objects standing on it.
    float localZ = 0;

    IEGroundSurface() = default;
    IEGroundSurface(const IEGroundSurface& other) = default;

    void Init() override;
    bool OnHandleInteractee(IObject* interactee) override;
    // Offered an object falling from above (a wall's ray met the surface at raycastPoint).
    virtual bool OnHandleInteracteeFromTop(IObject* interactee, engine::Vector3 raycastPoint);
};
