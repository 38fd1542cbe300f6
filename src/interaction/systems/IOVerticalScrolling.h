#pragma once
// The vertical scroller: x locked, y free; the view moves up and down between the area's top and bottom.
#include "interaction/systems/IOScrollingObject.h"

class IOVerticalScrolling : public IOScrollingObject {
public:
    void Init() override;
    void IUpdate() override;
    bool OnTap() override;
    bool OnHandleInteractee(IObject* interactee) override;
    bool OnHandleInteractor(IEntity* intercator) override;

    float TopLimit() const { return topLimit; }
    float BottomLimit() const { return bottomLimit; }

protected:
    float AutoScrollStep() const override { return 0.1f; }

private:
    float topLimit = 0, bottomLimit = 0;
    float topLimitSoft = 0, bottomLimitSoft = 0;
};
