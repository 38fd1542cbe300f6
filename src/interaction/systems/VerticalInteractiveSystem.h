#pragma once
// An interactive system for a vertical scroller: the scene sets its scrollingListner to an
// IOVerticalScrolling (otherwise start-up makes a horizontal one). The bounds are guide lines for
// whoever lays out the scene.
#include "engine/Object.h"
#include "interaction/systems/InteractiveSystem.h"

class IOVerticalScrolling;

class VerticalInteractiveSystem : public InteractiveSystem {
public:
    float LeftBound = 0, RightBound = 0, TopBound = 0, BottomBound = 0;

    // The scroller when it is vertical, nullptr otherwise (known after start-up).
    IOVerticalScrolling* ScrollingListener() const { return scrollingListener.Get(); }

protected:
    void Start() override;

private:
    engine::Ref<IOVerticalScrolling> scrollingListener;
};
