#pragma once
// A plain object that can be picked up, dragged and dropped; of kind FRUIT.
#include "interaction/entities/IObject.h"

class IOFruit : public IObject {
public:
    ENGINE_CLONEABLE(IOFruit)

    IOFruit() = default;
    IOFruit(const IOFruit& other) = default;

    void Init() override;
};
