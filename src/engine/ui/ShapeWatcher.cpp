#include "engine/ui/ShapeWatcher.h"

#include "engine/Screen.h"

namespace engine {

void ShapeWatcher::Awake() { seen_ = {Screen::Width(), Screen::Height()}; }

void ShapeWatcher::Update() {
    const Vector2Int now{Screen::Width(), Screen::Height()};
    if (now.x == seen_.x && now.y == seen_.y) return;
    seen_ = now;
    if (onShapeChanged) onShapeChanged(now);
}

}  // namespace engine
