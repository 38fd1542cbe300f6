#include "common/ShapeLayout.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ShapeWatcher.h"

engine::Vector2 CanvasUnits() {
    return engine::Canvas::SizeFor({1080, 1920}, {engine::Screen::Width(), engine::Screen::Height()});
}

bool IsLandscape(engine::Vector2 units) { return units.x > units.y; }

engine::ShapeWatcher* FollowShape(engine::GameObject* host, std::function<void(engine::Vector2 units)> layout) {
    if (!host || !layout) return nullptr;
    layout(CanvasUnits());
    auto* watcher = host->AddComponent<engine::ShapeWatcher>();
    watcher->onShapeChanged = [layout](engine::Vector2Int) { layout(CanvasUnits()); };
    return watcher;
}
