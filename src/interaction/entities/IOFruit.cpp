/*
 * Sets the kind that entity filters match; the behaviour is IObject's.
 */
#include "interaction/entities/IOFruit.h"

#include "interaction/core/ID.h"

void IOFruit::Init() {
    id = ID::FRUIT;
}
