/*
 * Converts points between screen pixels, world units and viewport fractions, and keeps the camera
 * registered with the engine while it is enabled. World and viewport points convert by way of
 * screen pixels, so both directions share the scale from PixelsPerUnit.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace engine {

Camera* Camera::Main() { return Engine::Current() ? Engine::Current()->MainCamera() : nullptr; }

void Camera::OnEnable() {
    // Remembered so that OnDisable leaves this same engine, even if another is current by then.
    registeredWith_ = Engine::Current();
    if (registeredWith_) registeredWith_->RegisterCamera(this, true);
}

void Camera::OnDisable() {
    if (registeredWith_) registeredWith_->RegisterCamera(this, false);
    registeredWith_ = nullptr;
}

float Camera::PixelsPerUnit() const {
    // The floor keeps the division finite for a zero or negative size. A height of 600 with size 5
    // gives 600 / 10 = 60 pixels per unit.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return Screen::Height() / (2 * size);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ppu = PixelsPerUnit();
    Vector3 c = transform->Position();
    // The screen's centre lands on the camera's position: at 800 by 600 and 60 pixels per unit, x
    // = 700 lies (700 - 400) / 60 = 5 units to its right.
    return {c.x + (screen.x - Screen::Width() / 2.f) / ppu, c.y + (screen.y - Screen::Height() / 2.f) / ppu, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float ppu = PixelsPerUnit();
    Vector3 c = transform->Position();
    return {(world.x - c.x) * ppu + Screen::Width() / 2.f, (world.y - c.y) * ppu + Screen::Height() / 2.f, world.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    // A screen with no size yet divides by 1 instead of 0.
    float w = Screen::Width() > 0 ? static_cast<float>(Screen::Width()) : 1.f;
    float h = Screen::Height() > 0 ? static_cast<float>(Screen::Height()) : 1.f;
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * Screen::Width(), viewport.y * Screen::Height(), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

}  // namespace engine
