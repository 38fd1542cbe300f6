/*
 * Runs the base start-up first, since that may create the scroller looked up.
 */
#include "interaction/systems/VerticalInteractiveSystem.h"

#include "interaction/systems/IOVerticalScrolling.h"

void VerticalInteractiveSystem::Start() {
    InteractiveSystem::Start();
    scrollingListener = dynamic_cast<IOVerticalScrolling*>(scrollingListner.Get());
}
