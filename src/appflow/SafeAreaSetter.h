#pragma once
// Fits a full-screen panel to the platform's safe area (clear of notches, rounded corners and system
// bars), so that what is inside the panel stays clear of the unsafe borders, and fits it again when the
// screen changes its shape or size (turned, a window resized) or the safe area changes. The panel's
// anchors become the safe area's corners in fractions of the canvas, which fills the screen. A canvas of
// no size (a minimised window) is left as it is until it has one again.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Screen.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class SafeAreaSetter : public engine::Component {
public:
    // The canvas the panel belongs to (the panel's own canvas when not set).
    engine::Ref<engine::Canvas> canvas;

    void ApplySafeArea();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> panleSafeAre;
    engine::Rect _currentSafeArea;
    engine::Vector2Int currentScreen;
    // The last fit was put off for want of a canvas size.
    bool pending_ = false;
};
