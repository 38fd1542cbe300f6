#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ColliderLayers.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Whether a query sees the collider; brings its object up to date when it does. Within a layout scope.
bool usable(BoxCollider2D* c) {
    if (!c->IsActiveAndEnabled() || c->gameObject->IsPendingDestroy()) return false;
    if (c->isTrigger && !Physics2D::queriesHitTriggers) return false;
    c->SyncTransform();
    return true;
}

// The colliders a query sees, on the layers it asks for, in creation order.
std::vector<BoxCollider2D*> candidates(int layerMask) {
    std::vector<BoxCollider2D*> out;
    if (!Engine::Current()) return out;
    ColliderLayers::Collect(static_cast<unsigned>(layerMask), out);
    // The colliders' objects are brought up to date, and nothing else runs meanwhile.
    RectTransform::LayoutScope layout;
    size_t kept = 0;
    for (BoxCollider2D* c : out)
        if (usable(c)) out[kept++] = c;
    out.resize(kept);
    return out;
}

void sortByDepth(std::vector<BoxCollider2D*>& v) {
    std::stable_sort(v.begin(), v.end(), [](BoxCollider2D* a, BoxCollider2D* b) {
        return a->transform->Position().z < b->transform->Position().z;
    });
}

// Separating-axis test of two convex quadrilaterals.
bool quadsOverlap(const Vector2 a[4], const Vector2 b[4]) {
    auto separated = [](const Vector2 p[4], const Vector2 q[4]) {
        for (int i = 0; i < 4; ++i) {
            Vector2 e = p[(i + 1) % 4] - p[i];
            Vector2 n{-e.y, e.x};
            if (n.SqrMagnitude() < 1e-20f) continue;
            float pmin = 1e30f, pmax = -1e30f, qmin = 1e30f, qmax = -1e30f;
            for (int k = 0; k < 4; ++k) {
                float dp = Vector2::Dot(n, p[k]), dq = Vector2::Dot(n, q[k]);
                pmin = std::min(pmin, dp);
                pmax = std::max(pmax, dp);
                qmin = std::min(qmin, dq);
                qmax = std::max(qmax, dq);
            }
            if (pmax < qmin || qmax < pmin) return true;
        }
        return false;
    };
    return !separated(a, b) && !separated(b, a);
}

void boxCorners(Vector2 center, Vector2 size, float angle, Vector2 out[4]) {
    float r = angle * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
    Vector2 h = size * 0.5f;
    Vector2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = {center.x + local[i].x * c - local[i].y * s, center.y + local[i].x * s + local[i].y * c};
}

std::vector<BoxCollider2D*> overlapQuad(const Vector2 quad[4], int layerMask) {
    std::vector<BoxCollider2D*> out;
    for (auto* c : candidates(layerMask)) {
        Vector2 corners[4];
        c->WorldCorners(corners);
        if (quadsOverlap(quad, corners)) out.push_back(c);
    }
    sortByDepth(out);
    return out;
}

// The ray origin + dir * t, t in [0, maxT], against one box; fills hit when it enters (or starts inside).
bool rayBox(BoxCollider2D* c, Vector2 origin, Vector2 dir, float maxT, RaycastHit2D& hit) {
    const Transform* t = c->transform;
    float z = t->Position().z;
    Vector2 o = t->InverseTransformPoint({origin.x, origin.y, z}).xy();
    Vector2 d = t->InverseTransformPoint({origin.x + dir.x, origin.y + dir.y, z}).xy() - o;
    Vector2 h{std::abs(c->size.x) * 0.5f, std::abs(c->size.y) * 0.5f};
    Vector2 lo = c->offset - h, hi = c->offset + h;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 2; ++axis) {
        float oo = axis ? o.y : o.x, dd = axis ? d.y : d.x;
        float l = axis ? lo.y : lo.x, u = axis ? hi.y : hi.x;
        if (std::abs(dd) < 1e-12f) {
            if (oo < l || oo > u) return false;
            continue;
        }
        float t1 = (l - oo) / dd, t2 = (u - oo) / dd;
        float sign = -1;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = axis;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    if (tmin <= 0) {
        if (!Physics2D::queriesStartInColliders) return false;
        hit = {c, c->transform, origin, {0, 0}, 0, 0};
        return true;
    }
    if (tmin > maxT) return false;
    Vector2 n;
    if (enterAxis >= 0) {
        Vector2 ln = enterAxis == 0 ? Vector2{enterSign, 0} : Vector2{0, enterSign};
        // The local normal through the object's rotation and scale (directions: difference of points).
        Vector2 w0 = t->TransformPoint({c->offset.x, c->offset.y, z}).xy();
        Vector2 w1 = t->TransformPoint({c->offset.x + ln.x, c->offset.y + ln.y, z}).xy();
        n = (w1 - w0).Normalized();
    }
    hit = {c, c->transform, origin + dir * tmin, n, tmin, 0};
    return true;
}

std::vector<RaycastHit2D> castAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> out;
    if (!(distance >= 0)) return out;  // negative or NaN
    Vector2 dir = direction.Normalized();
    if (dir == Vector2{}) {
        // No direction: what lies at the origin.
        for (auto* c : candidates(layerMask))
            if (c->OverlapPoint(origin)) out.push_back({c, c->transform, origin, {0, 0}, 0, 0});
        std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return a.transform->Position().z < b.transform->Position().z;
        });
        return out;
    }
    for (auto* c : candidates(layerMask)) {
        RaycastHit2D hit;
        if (rayBox(c, origin, dir, distance, hit)) {
            hit.fraction = std::isfinite(distance) && distance > 0 ? hit.distance / distance : 0;
            out.push_back(hit);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return out;
}

// The nearest hits of a ray, kept in a fixed buffer as the colliders are visited: ordered as castAll
// orders them (by z for a ray without direction, else by distance; ties in creation order).
struct BoundedHits {
    Vector2 origin, dir;
    float distance;
    bool atOrigin;
    std::span<RaycastHit2D> out;
    int count = 0;

    float Key(const RaycastHit2D& h) const { return atOrigin ? h.transform->Position().z : h.distance; }
    bool Before(const RaycastHit2D& a, const RaycastHit2D& b) const {
        const float ka = Key(a), kb = Key(b);
        return ka < kb || (ka == kb && a.collider->CreationOrder() < b.collider->CreationOrder());
    }
    void Offer(BoxCollider2D* c) {
        if (!usable(c)) return;
        RaycastHit2D hit;
        if (atOrigin) {
            if (!c->OverlapPoint(origin)) return;
            hit = {c, c->transform, origin, {0, 0}, 0, 0};
        } else {
            if (!rayBox(c, origin, dir, distance, hit)) return;
            hit.fraction = std::isfinite(distance) && distance > 0 ? hit.distance / distance : 0;
        }
        const int capacity = static_cast<int>(out.size());
        if (count == capacity && (capacity == 0 || !Before(hit, out[count - 1]))) return;
        int at = count < capacity ? count++ : capacity - 1;
        for (; at > 0 && Before(hit, out[at - 1]); --at) out[at] = out[at - 1];
        out[at] = hit;
    }
};

}  // namespace

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<BoxCollider2D*> out;
    for (auto* c : candidates(layerMask))
        if (c->OverlapPoint(point)) out.push_back(c);
    sortByDepth(out);
    return out;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<BoxCollider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
    Vector2 quad[4];
    boxCorners(center, {std::abs(size.x), std::abs(size.y)}, angle, quad);
    return overlapQuad(quad, layerMask);
}

BoxCollider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    auto all = OverlapBoxAll(center, size, angle, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<BoxCollider2D*> Physics2D::OverlapAreaAll(Vector2 a, Vector2 b, int layerMask) {
    Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vector2 quad[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    return overlapQuad(quad, layerMask);
}

BoxCollider2D* Physics2D::OverlapArea(Vector2 a, Vector2 b, int layerMask) {
    auto all = OverlapAreaAll(a, b, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<BoxCollider2D*> Physics2D::OverlapCollider(const BoxCollider2D* collider,
                                                       const ContactFilter2D& filter) {
    std::vector<BoxCollider2D*> out;
    Engine* e = Engine::Current();
    if (!e || !collider || !collider->IsActiveAndEnabled() || collider->gameObject->IsPendingDestroy())
        return out;
    // The colliders' objects are brought up to date, and nothing else runs meanwhile.
    RectTransform::LayoutScope layout;
    collider->SyncTransform();
    Vector2 quad[4];
    collider->WorldCorners(quad);
    const unsigned mask = filter.useLayerMask ? static_cast<unsigned>(filter.layerMask) : ~0u;
    std::vector<BoxCollider2D*> seen;
    ColliderLayers::Collect(mask, seen);
    for (auto* c : seen) {
        if (c == collider || !c->IsActiveAndEnabled() || c->gameObject->IsPendingDestroy()) continue;
        if (c->isTrigger && !filter.useTriggers) continue;
        c->SyncTransform();
        Vector2 corners[4];
        c->WorldCorners(corners);
        if (quadsOverlap(quad, corners)) out.push_back(c);
    }
    sortByDepth(out);
    return out;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return castAll(origin, direction, distance, layerMask);
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, int layerMask) {
    if (!Engine::Current() || !(distance >= 0)) return 0;  // negative or NaN
    const Vector2 dir = direction.Normalized();
    BoundedHits hits{origin, dir, distance, dir == Vector2{}, results};
    // The colliders' objects are brought up to date, and nothing else runs meanwhile.
    RectTransform::LayoutScope layout;
    ColliderLayers::ForEach(
        static_cast<unsigned>(layerMask), [](void* h, BoxCollider2D* c) { static_cast<BoundedHits*>(h)->Offer(c); },
        &hits);
    return hits.count;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto all = castAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    Vector2 d = end - start;
    float len = d.Magnitude();
    if (len < 1e-9f) return castAll(start, {0, 0}, 0, layerMask);
    auto hits = castAll(start, d, len, layerMask);
    for (auto& h : hits) h.fraction = h.distance / len;
    return hits;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    auto all = LinecastAll(start, end, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace engine
