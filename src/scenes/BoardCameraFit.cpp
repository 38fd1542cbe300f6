#include "scenes/BoardCameraFit.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

void BoardCameraFit::Fit() {
    auto* cam = GetComponent<engine::Camera>();
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    if (!cam || w <= 0 || h <= 0) return;
    // Half the design height, or more when the window is narrower than the design.
    cam->orthographicSize = std::max(design.y / 2, design.x / 2 * static_cast<float>(h) / static_cast<float>(w));
}

void BoardCameraFit::OnEnable() {
    if (auto* cam = GetComponent<engine::Camera>()) engine::Engine::Get().RegisterCamera(cam, true);
}

void BoardCameraFit::OnDisable() {
    if (auto* cam = GetComponent<engine::Camera>()) engine::Engine::Get().RegisterCamera(cam, false);
}
