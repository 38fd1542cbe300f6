#pragma once
#include "engine/backend/DrawList.h"

namespace engine {

// Collects what the loaded scenes show, in hierarchy order.
void BuildDrawList(DrawList& list);

}  // namespace engine
