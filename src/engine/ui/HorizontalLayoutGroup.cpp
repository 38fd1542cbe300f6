/*
 * Places the children of a rectangle one after another along a main axis: a row by default, a
 * column when vertical_ is set. SetLayout first gathers the children that take part, with the size
 * each one asks for, then works out the free space, and last walks the list with a running
 * position. Results go into each child's anchors, sizeDelta and anchoredPosition; all the sums are
 * in this rectangle's local units.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Alignment as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vector2 alignmentFractions(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: return {0, 1};
        case TextAnchor::UpperCenter: return {0.5f, 1};
        case TextAnchor::UpperRight: return {1, 1};
        case TextAnchor::MiddleLeft: return {0, 0.5f};
        case TextAnchor::MiddleCenter: return {0.5f, 0.5f};
        case TextAnchor::MiddleRight: return {1, 0.5f};
        case TextAnchor::LowerLeft: return {0, 0};
        case TextAnchor::LowerCenter: return {0.5f, 0};
        case TextAnchor::LowerRight: return {1, 0};
    }
    return {0, 1};
}

float axis(Vector2 v, int i) { return i == 0 ? v.x : v.y; }
void setAxis(Vector2& v, int i, float value) { (i == 0 ? v.x : v.y) = value; }

}  // namespace

void HorizontalLayoutGroup::SetLayout() {
    auto* rt = gameObject->GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->LocalRect();
    Vector2 lo{r.x + padding.left, r.y + padding.bottom};
    Vector2 hi{r.xMax() - padding.right, r.yMax() - padding.top};
    // Padding wider than the rectangle would give a negative size, so the available space stops at
    // 0.
    Vector2 avail{std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)};

    struct Item {
        RectTransform* rt;
        Vector2 size;
    };
    std::vector<Item> items;
    for (auto* child : transform->Children()) {
        GameObject* g = child->gameObject;
        if (!g->ActiveSelf() || g->IsPendingDestroy()) continue;
        auto* crt = g->GetComponent<RectTransform>();
        if (!crt) continue;
        auto* le = g->GetComponent<LayoutElement>();
        if (le && le->Enabled() && le->ignoreLayout) continue;
        Rect cr = crt->LocalRect();
        Vector2 size{cr.width, cr.height};
        if (le && le->Enabled()) {
            // A negative preferred size keeps the child's current one; 0 counts as a real size. A
            // disabled LayoutElement is treated as if it were absent.
            if (le->preferredWidth >= 0) size.x = le->preferredWidth;
            if (le->preferredHeight >= 0) size.y = le->preferredHeight;
        }
        items.push_back({crt, size});
    }
    if (items.empty()) return;
    if (reverseArrangement) std::reverse(items.begin(), items.end());

    // Index 0 is x and 1 is y, so the code below serves rows and columns alike through axis() and
    // setAxis().
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const Vector2 align = alignmentFractions(childAlignment);
    // Along a column the first child is at the top: walk the main axis downwards.
    const float mainAlign = vertical_ ? 1 - align.y : align.x;

    const int n = static_cast<int>(items.size());
    float sum = 0;
    for (auto& it : items) sum += axis(it.size, main);
    // With 300 available, children of 50 and 100 and spacing 10, free is 300 - 150 - 10 = 140, and
    // expanding gives each cell 70 more. When the children overflow, free is negative and extra
    // stays 0.
    float free = axis(avail, main) - sum - spacing * (n - 1);
    float extra = expandMain && free > 0 ? free / n : 0;
    float total = sum + extra * n + spacing * (n - 1);
    // Overflow makes this negative unless mainAlign is 0: 40 too much, centred, starts at -20 and
    // spills equally over both ends.
    float pos = (axis(avail, main) - total) * mainAlign;  // from the start of the main axis

    for (auto& it : items) {
        float cell = axis(it.size, main) + extra;
        float mainSize = controlMain ? cell : axis(it.size, main);
        float crossSize = axis(it.size, cross);
        if (controlCross && expandCross) crossSize = axis(avail, cross);
        float inCell = (cell - mainSize) * mainAlign;
        float crossAlign = vertical_ ? align.x : align.y;
        float crossPos = (axis(avail, cross) - crossSize) * crossAlign;  // from lo along the cross axis

        RectTransform* c = it.rt;
        Vector2 size;
        setAxis(size, main, mainSize);
        setAxis(size, cross, crossSize);
        // The child's lower-left corner in this rectangle's units.
        Vector2 corner;
        // y grows upwards, so a column subtracts from the top edge, and mainSize as well to reach
        // the lower corner.
        if (vertical_)
            corner = {lo.x + crossPos, hi.y - pos - inCell - mainSize};
        else
            corner = {lo.x + pos + inCell, lo.y + crossPos};
        // Both anchors sit at the top left, so the position runs from (r.x, r.yMax()) to the
        // child's pivot.
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = size;
        c->anchoredPosition = {corner.x + size.x * c->pivot.x - r.x, corner.y + size.y * c->pivot.y - r.yMax()};
        // Advances by the cell, not by mainSize, so a child smaller than its cell does not pull
        // the next one closer.
        pos += cell + spacing;
    }
}

}  // namespace engine
