#include "puzzle/BoardCameraFit.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

void BoardCameraFit::Fit() {
    auto* cam = GetComponent<engine::Camera>();
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    if (!cam || w <= 0 || h <= 0) return;
    if (frame && board) {
        const engine::Rect shown = frame->GetWorldRect();  // screen pixels
        const engine::Rect world = board->GetWorldRect();
        if (shown.width > 0 && shown.height > 0 && world.width > 0 && world.height > 0) {
            // World units a pixel, so that the board fits the frame; the board's centre on the frame's.
            const float unit = std::max(world.width / shown.width, world.height / shown.height);
            cam->orthographicSize = unit * static_cast<float>(h) / 2;
            const engine::Vector2 at = world.center(), on = shown.center();
            const float x = at.x - (on.x - static_cast<float>(w) / 2) * unit;
            const float y = at.y - (on.y - static_cast<float>(h) / 2) * unit;
            const engine::Vector3 p = transform->localPosition;
            if (p.x != x || p.y != y) transform->localPosition = {x, y, p.z};
            return;
        }
    }
    if (!(design.x > 0) || !(design.y > 0)) return;
    // Half the design height, or more when the window is narrower than the design.
    cam->orthographicSize =
        std::max(design.y / 2, design.x / 2 * static_cast<float>(h) / static_cast<float>(w));
}

void BoardCameraFit::OnEnable() {
    if (auto* cam = GetComponent<engine::Camera>()) engine::Engine::Get().RegisterCamera(cam, true);
}

void BoardCameraFit::OnDisable() {
    if (auto* cam = GetComponent<engine::Camera>()) engine::Engine::Get().RegisterCamera(cam, false);
}
