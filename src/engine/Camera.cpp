#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Screen.h"

namespace engine {

Camera* Camera::Main() { return Engine::Current() ? Engine::Current()->MainCamera() : nullptr; }

void Camera::OnEnable() {
    registeredWith_ = Engine::Current();
    if (registeredWith_) registeredWith_->RegisterCamera(this, true);
}

void Camera::OnDisable() {
    if (registeredWith_) registeredWith_->RegisterCamera(this, false);
    registeredWith_ = nullptr;
}

float Camera::PixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return Screen::Height() / (2 * size);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ppu = PixelsPerUnit();
    Vector3 c = transform->Position();
    return {c.x + (screen.x - Screen::Width() / 2.f) / ppu, c.y + (screen.y - Screen::Height() / 2.f) / ppu, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float ppu = PixelsPerUnit();
    Vector3 c = transform->Position();
    return {(world.x - c.x) * ppu + Screen::Width() / 2.f, (world.y - c.y) * ppu + Screen::Height() / 2.f, world.z};
}

}  // namespace engine
