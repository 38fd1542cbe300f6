#include "engine/Graphics.h"

namespace engine {

void BuildDrawList(DrawList& list) { list.commands.clear(); }

}  // namespace engine
