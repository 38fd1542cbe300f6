#include "appflow/CreditsScroller.h"

#include "appflow/Credits.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

void CreditsScroller::Start() {
    box = GetComponent<engine::BoxCollider2D>();
    if (!box) box = gameObject->AddComponent<engine::BoxCollider2D>();
    box->size = {100, 100};
    camera = engine::Camera::Main();
}

float CreditsScroller::WorldY(const engine::PointerEventData& eventData) const {
    engine::Camera* cam = camera.Get();
    return cam ? cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0}).y : 0;
}

void CreditsScroller::OnPointerDown(const engine::PointerEventData& eventData) {
    if (pId != EMPTY) return;
    pId = eventData.pointerId;
    start = WorldY(eventData);
}

void CreditsScroller::OnDrag(const engine::PointerEventData& eventData) {
    if (eventData.pointerId != pId || pId == EMPTY) return;
    const float y = WorldY(eventData);
    if (Credits* c = credits.Get()) c->OnDrag(y - start);
    start = y;
}

void CreditsScroller::OnPointerUp(const engine::PointerEventData& eventData) {
    if (eventData.pointerId == pId) pId = EMPTY;
}
