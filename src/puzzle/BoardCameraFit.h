#pragma once
// Fits the orthographic camera of a screen with a world-space board.
//
// With a frame and a board set (a board screen): the board's rectangle in the world is shown as large as
// it fits, centred, in the frame's rectangle on the screen (a RectTransform of a screen-space canvas, laid
// out with the screen's header and word list). The world does not move: when the screen changes shape
// only the camera does, so that the board's tiles, lines and traces keep their world places.
//
// Without them: the whole 1080 x 1920 design stays in view whatever the window's shape, one world unit a
// design unit, and the camera stays where its scene puts it (the sticker room scrolls its own).
//
// It also lists its camera with the engine while enabled, so that Camera::Main() finds it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class RectTransform;
}

class BoardCameraFit : public engine::Component {
public:
    ENGINE_CLONEABLE(BoardCameraFit)
    engine::Vector2 design{1080, 1920};
    // Where the board shows (on a screen-space canvas) and the board (on the world-space canvas).
    engine::Ref<engine::RectTransform> frame;
    engine::Ref<engine::RectTransform> board;

    // Fits the camera to the screen now.
    void Fit();

protected:
    void Awake() override { Fit(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Fit(); }
};
