#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/ColliderLayers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

BoxCollider2D::BoxCollider2D() {
    ColliderLayers::Join(this);
}
BoxCollider2D::BoxCollider2D(const BoxCollider2D& other)
    : Component(other), size(other.size), offset(other.offset), isTrigger(other.isTrigger) {
    ColliderLayers::Join(this);
}
BoxCollider2D::~BoxCollider2D() {
    ColliderLayers::Leave(this);
}

void BoxCollider2D::SyncTransform() const {
    if (auto* rt = gameObject ? gameObject->GetComponent<RectTransform>() : nullptr) rt->ForceUpdate();
}

void BoxCollider2D::WorldCorners(Vector2 out[4]) const {
    Vector2 h = size * 0.5f;
    Vector2 local[4] = {{offset.x - h.x, offset.y - h.y},
                        {offset.x + h.x, offset.y - h.y},
                        {offset.x + h.x, offset.y + h.y},
                        {offset.x - h.x, offset.y + h.y}};
    for (int i = 0; i < 4; ++i) out[i] = transform->TransformPoint(local[i]).xy();
}

Rect BoxCollider2D::Bounds() const {
    Vector2 c[4];
    WorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    Vector3 local = transform->InverseTransformPoint({world.x, world.y, transform->Position().z});
    // A tolerance of a millionth of the box, so that points on a shared edge count for both boxes.
    float ex = std::abs(size.x) * 0.5f * (1 + 1e-6f), ey = std::abs(size.y) * 0.5f * (1 + 1e-6f);
    return std::abs(local.x - offset.x) <= ex && std::abs(local.y - offset.y) <= ey;
}

}  // namespace engine
