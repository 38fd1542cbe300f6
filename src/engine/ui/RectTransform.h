#pragma once
// The rectangle of a UI object, placed in its parent's rectangle by anchors, pivot, position and size.
//
// anchorMin/anchorMax are fractions of the parent rectangle (equal: a point; apart: the edges stretch with
// the parent). sizeDelta is the size beyond the distance between the anchors (with equal anchors: the
// size). pivot is the point of the rectangle (fractions of its size) that anchoredPosition places, relative
// to the reference point between the anchors.
//
// The object's Transform is kept in step: its localPosition is the pivot relative to the parent's pivot, in
// the parent's units, so transform->Position() of a UI object is a screen pixel on a screen-space canvas
// and a world point on a world-space canvas. Moving the Transform directly (a tween, SetPosition) moves
// the anchoredPosition with it; the layout is brought up to date each frame, before drawing, and by every
// rectangle query (GetWorldRect, GetScreenRect, ForceUpdate).
//
// A rectangle is worked out again only when what it comes from has changed: its anchors and size, or its
// parent's rectangle (each remembers what it was worked out from). During a canvas's layout walk, which
// goes from the parents down, a rectangle brought up to date earlier in the same walk is taken as it is
// (see LayoutScope).
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    ENGINE_CLONEABLE(RectTransform)

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The RectTransform of obj, added when it has none.
    static RectTransform* Ensure(GameObject* obj);

    // The rectangle in this object's own units, relative to its pivot.
    Rect LocalRect();
    Vector2 Size() { return {LocalRect().width, LocalRect().height}; }
    // Axis-aligned bounds of the rectangle in the canvas's world: screen pixels under a screen-space canvas,
    // world units under a world-space canvas (rotation taken into account by bounding the corners).
    Rect GetWorldRect();
    // The same in screen pixels (a world-space canvas through the main camera).
    Rect GetScreenRect();
    // Corners in the canvas's world, counter-clockwise from the lower left.
    void GetWorldCorners(Vector3 corners[4]);
    // Whether a screen point falls inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vector2 screen);
    // A screen point in this object's own units (relative to its pivot).
    Vector2 ScreenToLocalPoint(Vector2 screen);

    // Sets the size along an axis, keeping the anchors (sizeDelta adapts).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Places the rectangle at an inset from an edge of the parent, with a size (anchors move to that edge).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent: anchors 0..1, no size delta, centred.
    void Stretch();
    // Anchors and pivot at one point of the parent (e.g. {0.5, 1} top centre), with a size and position.
    void Place(Vector2 anchorAndPivot, Vector2 position, Vector2 size);

    RectTransform* ParentRect() const;
    // The nearest canvas on this object or above; nullptr when none.
    Canvas* GetCanvas() const;

    // Brings this object's layout (and its parents') up to date now.
    void ForceUpdate();

    // Internal: places this object in its parent's rectangle (the parent already placed).
    void ApplyLayout();
    // Internal: the same, with what the object holds known already: its first canvas (or nullptr) and
    // whether it has layout groups.
    void ApplyLayout(Canvas* canvasOnObject, bool hasLayoutGroups);
    // Internal: a displacement added to the placement and kept out of anchoredPosition (an Animator's shake
    // or hop), in the parent's units.
    void SetTweenOffset(Vector2 offset);
    Vector2 TweenOffset() const { return tweenOffset_; }

    // Internal: while one lives, only the layout runs (a canvas's layout walk, which goes from the parents
    // down; the bringing up to date of the colliders a physics query reads): nothing else changes a
    // rectangle meanwhile. A rectangle brought up to date in the scope is taken as it is, and placing its
    // object again is left out (it would change nothing).
    class LayoutScope {
    public:
        LayoutScope();
        ~LayoutScope();
        LayoutScope(const LayoutScope&) = delete;
        LayoutScope& operator=(const LayoutScope&) = delete;
    };

private:
    // What the layout found last and what from. A copy starts afresh; making or destroying one tells every
    // other that a parent's RectTransform may have changed.
    struct Cache {
        Cache();
        Cache(const Cache&) : Cache() {}
        ~Cache();
        Cache& operator=(const Cache&) { return *this; }

        // The parent's RectTransform, as found for the parent Transform and the count of RectTransforms
        // made and gone then.
        bool parentKnown = false;
        const Transform* parentSeen = nullptr;
        RectTransform* parentRect = nullptr;
        uint64_t census = 0;
        // The size of the rectangle and what it was worked out from.
        bool sizeKnown = false;
        Vector2 size, fromParent, fromAnchorMin, fromAnchorMax, fromSizeDelta;
        uint64_t scope = 0;       // the layout scope that last brought it up to date
        uint64_t chainScope = 0;  // the layout scope that brought it and everything above it up to date
    };

    Vector2 CurrentSize();
    Vector2 BasePosition();  // localPosition with anchoredPosition zero
    Vector2 tweenOffset_;
    bool synced_ = false;
    Vector2 lastAnchored_;
    Vector2 lastLocal_;
    mutable Cache cache_;
};

}  // namespace engine
