#pragma once
// A backdrop. An object released in front of it falls straight down onto the first ground surface below
// it that its release filter accepts (the main ground excepted), or else to a random spot just below the
// wall's foot and slightly in front of it, with a bounce and the ground-hit sound.
#include <memory>

#include "interaction/entities/IEntity.h"
#include "interaction/library/LerpFunction.h"

class IEWall : public IEntity {
public:
    ENGINE_CLONEABLE(IEWall)

    // The most hits the downward ray looks at.
    static constexpr int MAX_HITS = 10;

    float width = 50;
    float height = 50;
    float depth = 50;

    IEWall() = default;
    IEWall(const IEWall& other) = default;

    void Init() override;
    bool OnHandleInteractee(IObject* interactee) override;

protected:
    virtual bool HandleGroundBelow(IObject* interactee);

    std::shared_ptr<Library::LerpFunction> lerpFunction;

private:
    int filter2D = 0;  // the layer mask of the downward ray
};
