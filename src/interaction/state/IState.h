#pragma once
// A snapshot of an object's settings, kept by a StateManager on an inactive object of its own. Snapshot
// kinds derive from it and hold what their owner copies in and out.
#include "engine/Component.h"

class IState : public engine::Component {
public:
    // Called once when the snapshot is made.
    virtual void Init() {}
};
