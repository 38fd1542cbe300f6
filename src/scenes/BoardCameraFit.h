#pragma once
// Keeps the whole 1080 x 1920 design in view of the orthographic camera whatever the window's shape, so
// that one world unit is one design unit and the board lines up with the screen-space canvases. It also
// lists its camera with the engine while enabled, so that Camera::Main() finds it.
#include "engine/Component.h"
#include "engine/Math.h"

class BoardCameraFit : public engine::Component {
public:
    ENGINE_CLONEABLE(BoardCameraFit)
    engine::Vector2 design{1080, 1920};

protected:
    void Awake() override { Fit(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Fit(); }

private:
    void Fit();
};
