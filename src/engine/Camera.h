#pragma once
// An orthographic camera: it shows orthographicSize world units above and below its position. It is known
// to the engine while it is enabled: it registers in OnEnable and leaves in OnDisable, which the engine runs
// before any camera is destroyed (final, so that no camera class can skip it).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    ENGINE_CLONEABLE(Camera)
    float orthographicSize = 5;
    Color backgroundColor = Color::White();

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* Main();

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport coordinates run from (0, 0) at the lower left of the screen to (1, 1) at its upper right;
    // z passes through unchanged.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    float PixelsPerUnit() const;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    Engine* registeredWith_ = nullptr;  // the engine that knows it, while it is enabled
};

}  // namespace engine
