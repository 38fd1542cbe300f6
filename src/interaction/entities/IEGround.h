#pragma once
// A floor area that gives the scene its depth. An object released on it stays where it was dropped, with
// a z that grows linearly from startZ (its bottom on the ground's bottom edge: nearest the camera, drawn in
// front) to the ground's own z (its bottom height above that edge). An object falling onto it from above
// glides down to the point met, with a bounce. Objects reaching below the ground's bottom are refused.
#include "engine/Math.h"
#include "interaction/entities/IEGroundSurface.h"

class IEGround : public IEGroundSurface {
public:
    ENGINE_CLONEABLE(IEGround)

    float width = 50;
    float height = 50;
    // The z range of the floor; 0 or less takes the height of the collider as placed in the scene.
    float depth = 50;

    IEGround() = default;
    IEGround(const IEGround& other) = default;

    void Init() override;
    bool OnHandleInteractee(IObject* interactee) override;
    bool OnHandleInteracteeFromTop(IObject* interactee, engine::Vector3 raycastPoint) override;
    // The z of an object whose bottom is at bottom. A ground without height has no slope: every object
    // gets its front depth (startZ).
    float GetZOrder(float bottom);
    float StartZ() const { return startZ; }

private:
    float startZ = 0;
};
