#pragma once
// A rectangle for 2D queries: size and offset in the object's own units, placed by its Transform (position,
// rotation, scale). Queries see it while it is enabled on an active object; isTrigger colliders are seen
// unless Physics2D::queriesHitTriggers is off.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Engine;

class BoxCollider2D : public Component {
public:
    ENGINE_CLONEABLE(BoxCollider2D)
    BoxCollider2D();
    BoxCollider2D(const BoxCollider2D& other);
    ~BoxCollider2D() override;

    Vector2 size{1, 1};
    Vector2 offset;
    bool isTrigger = false;

    // Axis-aligned world bounds (of the rotated box's corners).
    Rect Bounds() const;
    // The four world corners, counter-clockwise from the local lower left.
    void WorldCorners(Vector2 out[4]) const;
    bool OverlapPoint(Vector2 world) const;
    // Brings a UI object's Transform up to date with its RectTransform before a query.
    void SyncTransform() const;

    // The order in which colliders were made (1 for the first).
    uint64_t CreationOrder() const { return creationOrder_; }

private:
    friend class ColliderLayers;
    static constexpr int kUnplaced = -1;
    // Its place among the colliders by layer (ColliderLayers).
    uint64_t creationOrder_ = 0;
    const Engine* engine_ = nullptr;  // current when it was made
    int placedList_ = kUnplaced;
};

}  // namespace engine
