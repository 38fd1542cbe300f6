#pragma once
// Turns one finger's drag on its touch area into scrolling the credits; other fingers are ignored until
// that one lifts.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {
class BoxCollider2D;
class Camera;
}  // namespace engine
class Credits;

class CreditsScroller : public engine::Component, public engine::IPointerHandler {
public:
    static constexpr int EMPTY = -999;

    engine::Ref<Credits> credits;
    engine::Ref<engine::BoxCollider2D> box;
    engine::Ref<engine::Camera> camera;
    int pId = EMPTY;
    float start = 0;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    float WorldY(const engine::PointerEventData& eventData) const;
};
