#pragma once
// Screens whose form depends on the screen's shape (rows of cards in landscape, a panel in two columns)
// lay themselves out through FollowShape: the layout runs at once and again in the first frame that sees
// a new screen size, moving the screen's objects without rebuilding them, so what the player did or typed
// stays.
#include <functional>

#include "engine/Math.h"

namespace engine {
class GameObject;
class ShapeWatcher;
}  // namespace engine

// The size, in units, of a screen-space canvas of the 1080 x 1920 design on the current screen
// (1920 x 1080 on a 16:9 landscape screen, 2337 x 1080 on a wide phone held sideways).
engine::Vector2 CanvasUnits();
// Whether the canvas is wider than high.
bool IsLandscape(engine::Vector2 units);
// Runs layout(CanvasUnits()) now and on every change of the screen's shape while host lives.
engine::ShapeWatcher* FollowShape(engine::GameObject* host, std::function<void(engine::Vector2 units)> layout);
