#pragma once
// Queries over the BoxCollider2Ds of the loaded scenes, filtered by a layer mask (bit 1 << layer of the
// collider's GameObject::layer). Results of the *All queries are nearest first: by distance along the ray
// for rays and segments, by world z (smaller first) for points and areas; ties keep creation order.
#include <limits>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/ContactFilter2D.h"

namespace engine {

class BoxCollider2D;
class Transform;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Transform* transform = nullptr;
    Vector2 point;   // where the ray enters the box (the origin when it starts inside)
    Vector2 normal;  // of the face entered (zero when the ray starts inside)
    float distance = 0;
    float fraction = 0;  // distance over the ray's length (segments: 0..1)
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but layer 2 ("Ignore Raycast")
    static inline bool queriesHitTriggers = true;
    static inline bool queriesStartInColliders = true;

    static BoxCollider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    // A box of size at centre, turned by angle degrees.
    static BoxCollider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
    static std::vector<BoxCollider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                     int layerMask = DefaultRaycastLayers);
    // The axis-aligned area between two corners.
    static BoxCollider2D* OverlapArea(Vector2 cornerA, Vector2 cornerB, int layerMask = DefaultRaycastLayers);
    static std::vector<BoxCollider2D*> OverlapAreaAll(Vector2 cornerA, Vector2 cornerB,
                                                      int layerMask = DefaultRaycastLayers);
    // The other colliders that overlap collider (itself excluded; touching edges count), as the filter
    // allows, smaller world z first. Empty when the collider is not enabled on an active object.
    static std::vector<BoxCollider2D*> OverlapCollider(const BoxCollider2D* collider,
                                                       const ContactFilter2D& filter);
    // A ray from origin along direction (normalised) up to distance. A zero direction finds the colliders
    // at the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = DefaultRaycastLayers);
    // RaycastAll into the caller's buffer, allocating nothing: the first results.size() hits in RaycastAll's
    // order (the nearest ones); further hits are dropped. Returns how many were written.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = std::numeric_limits<float>::infinity(),
                               int layerMask = DefaultRaycastLayers);
    // The segment from start to end.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
