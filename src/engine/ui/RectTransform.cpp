#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneWalker.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIKinds.h"

namespace engine {

RectTransform* RectTransform::Ensure(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* rt = obj->GetComponent<RectTransform>()) return rt;
    return obj->AddComponent<RectTransform>();
}

namespace {

// RectTransforms made and gone so far.
uint64_t madeAndGone = 0;
// The layout scope under way (its number while layoutScopes > 0), and the last number given.
uint64_t currentScope = 0, lastScope = 0;
int layoutScopes = 0;

// Exactly the same value, bit for bit (so that a rectangle worked out again would come out the same).
bool same(Vector2 a, Vector2 b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

RectTransform::Cache::Cache() {
    ++madeAndGone;
}
RectTransform::Cache::~Cache() {
    ++madeAndGone;
}

RectTransform::LayoutScope::LayoutScope() {
    ++layoutScopes;
    currentScope = ++lastScope;
}

RectTransform::LayoutScope::~LayoutScope() {
    --layoutScopes;
    // What an inner scope brought up to date is not taken as it is by the outer one.
    currentScope = ++lastScope;
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform ? transform->Parent() : nullptr;
    if (!cache_.parentKnown || cache_.parentSeen != p || cache_.census != madeAndGone) {
        cache_.parentRect =
            p ? UIKinds::Find<RectTransform>(p->gameObject, UIKinds::kRectTransform) : nullptr;
        cache_.parentSeen = p;
        cache_.census = madeAndGone;
        cache_.parentKnown = true;
    }
    return cache_.parentRect;
}

Canvas* RectTransform::GetCanvas() const { return gameObject ? gameObject->GetComponentInParent<Canvas>() : nullptr; }

namespace {
// The size of the rectangle a child is placed in: the parent's rectangle, or a canvas's design size when the
// canvas object has no RectTransform.
Vector2 parentSize(const RectTransform& rt) {
    if (auto* p = rt.ParentRect()) {
        Rect r = p->LocalRect();
        return {r.width, r.height};
    }
    return {0, 0};
}
}  // namespace

Vector2 RectTransform::CurrentSize() {
    if (layoutScopes > 0 && cache_.scope == currentScope) return cache_.size;
    Vector2 ps = parentSize(*this);
    if (!cache_.sizeKnown || !same(ps, cache_.fromParent) || !same(anchorMin, cache_.fromAnchorMin) ||
        !same(anchorMax, cache_.fromAnchorMax) || !same(sizeDelta, cache_.fromSizeDelta)) {
        cache_.size = {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                       ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
        cache_.fromParent = ps;
        cache_.fromAnchorMin = anchorMin;
        cache_.fromAnchorMax = anchorMax;
        cache_.fromSizeDelta = sizeDelta;
        cache_.sizeKnown = true;
    }
    return cache_.size;
}

Rect RectTransform::LocalRect() {
    Vector2 size = CurrentSize();
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

Vector2 RectTransform::BasePosition() {
    auto* p = ParentRect();
    if (!p) return {0, 0};
    Rect pr = p->LocalRect();
    Vector2 ps{pr.width, pr.height};
    Vector2 ref{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + ps.x * ref.x, pr.y + ps.y * ref.y};
}

void RectTransform::SetTweenOffset(Vector2 offset) {
    // Keep the Transform where the layout puts it, moved by the new offset.
    if (synced_) {
        transform->localPosition.x += offset.x - tweenOffset_.x;
        transform->localPosition.y += offset.y - tweenOffset_.y;
        lastLocal_ = transform->localPosition.xy();
    }
    tweenOffset_ = offset;
}

void RectTransform::ApplyLayout() {
    if (!transform) return;
    if (layoutScopes > 0 && cache_.scope == currentScope) return;
    Canvas* canvas = nullptr;
    bool groups = false;
    for (size_t i = 0; i < gameObject->Components().size(); ++i) {
        const unsigned kinds = UIKinds::KindsAt(gameObject, i);
        if (!canvas && (kinds & UIKinds::kCanvas))
            canvas = static_cast<Canvas*>(gameObject->Components()[i].get());
        groups = groups || (kinds & UIKinds::kLayoutGroup);
    }
    ApplyLayout(canvas, groups);
}

void RectTransform::ApplyLayout(Canvas* canvas, bool hasLayoutGroups) {
    if (!transform) return;
    // Placed already in this layout scope, its layout groups too: placing it again would change nothing.
    if (layoutScopes > 0 && cache_.scope == currentScope) return;
    if (canvas && canvas->IsRootCanvas()) {
        canvas->ApplyScreen();
    } else if (ParentRect()) {
        Vector2 base = BasePosition();
        Vector2 local = transform->localPosition.xy();
        if (!synced_) {
            // First placement: a Transform placed by hand (and no anchored position) keeps its place.
            if (anchoredPosition == Vector2{} && local != Vector2{}) anchoredPosition = local - base - tweenOffset_;
        } else if (anchoredPosition == lastAnchored_ && local != lastLocal_) {
            // Moved through the Transform since the last placement.
            anchoredPosition = local - base - tweenOffset_;
        }
        local = base + anchoredPosition + tweenOffset_;
        transform->localPosition.x = local.x;
        transform->localPosition.y = local.y;
    }
    lastAnchored_ = anchoredPosition;
    lastLocal_ = transform->localPosition.xy();
    synced_ = true;
    if (layoutScopes > 0) {
        CurrentSize();
        cache_.scope = currentScope;
    }
    if (!hasLayoutGroups) return;
    for (size_t i = 0; i < gameObject->Components().size(); ++i)
        if (UIKinds::KindsAt(gameObject, i) & UIKinds::kLayoutGroup)
            if (auto* group = static_cast<LayoutGroup*>(gameObject->Components()[i].get()); group->Enabled())
                group->SetLayout();
}

void RectTransform::ForceUpdate() {
    // The chain up to the top (the canvas above may sit on an object with no RectTransform of its own), or,
    // in a layout scope, up to one brought up to date in it with everything above it.
    constexpr size_t kOnStack = 16;
    RectTransform* near[kOnStack];
    std::vector<RectTransform*> far;
    size_t n = 0;
    for (RectTransform* r = this; r; r = r->ParentRect()) {
        if (layoutScopes > 0 && r->cache_.chainScope == currentScope) break;
        if (n < kOnStack)
            near[n] = r;
        else
            far.push_back(r);
        ++n;
    }
    for (size_t i = n; i-- > 0;) {
        RectTransform* r = i < kOnStack ? near[i] : far[i - kOnStack];
        r->ApplyLayout();
        if (layoutScopes > 0) r->cache_.chainScope = currentScope;
    }
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    ForceUpdate();
    Rect r = LocalRect();
    corners[0] = transform->TransformPoint({r.xMin(), r.yMin(), 0});
    corners[1] = transform->TransformPoint({r.xMax(), r.yMin(), 0});
    corners[2] = transform->TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = transform->TransformPoint({r.xMin(), r.yMax(), 0});
}

namespace {
Rect bounds(const Vector3* c, int n) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool worldSpace(const RectTransform& rt) {
    Canvas* c = rt.GetCanvas();
    return c && c->IsWorldSpace();
}
}  // namespace

Rect RectTransform::GetWorldRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    return bounds(c, 4);
}

Rect RectTransform::GetScreenRect() {
    Vector3 c[4];
    GetWorldCorners(c);
    if (worldSpace(*this)) {
        Camera* cam = SceneWalker::MainCamera();
        if (!cam) return {};
        for (auto& p : c) p = cam->WorldToScreenPoint(p);
    }
    return bounds(c, 4);
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) {
    ForceUpdate();
    Vector3 p{screen.x, screen.y, 0};
    if (worldSpace(*this)) {
        Camera* cam = SceneWalker::MainCamera();
        if (!cam) return {std::nanf(""), std::nanf("")};
        p = cam->ScreenToWorldPoint(p);
    }
    return transform->InverseTransformPoint(p).xy();
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) {
    Vector2 local = ScreenToLocalPoint(screen);
    return LocalRect().Contains(local);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 ps = parentSize(*this);
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float a = far ? 1.f : 0.f;
    if (horizontal) {
        anchorMin.x = anchorMax.x = a;
        sizeDelta.x = size;
        anchoredPosition.x = far ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = a;
        sizeDelta.y = size;
        anchoredPosition.y = far ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine
