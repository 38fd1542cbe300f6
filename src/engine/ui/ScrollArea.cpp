/*
 * Drags a content rectangle vertically within this object's own rectangle, the viewport. Each
 * Update fits the content's height to its text, turns pointer movement into a new offset_, and
 * ScrollTo clamps that and writes it to the content's anchoredPosition.y. Without a viewport
 * RectTransform or content, Update does nothing.
 */
#include "engine/ui/ScrollArea.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ObjectPath.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// Records where content and text sit relative to the original's object, for Awake to resolve
// against the copy's. Offset and drag state are not copied.
ScrollArea::ScrollArea(const ScrollArea& o)
    : Component(o),
      content(o.content),
      fitText(o.fitText),
      contentPath_(ObjectPath::Of(o.gameObject, o.content)),
      textPath_(ObjectPath::Of(o.gameObject, o.fitText)) {}

void ScrollArea::Awake() {
    ObjectPath::Resolve(gameObject, contentPath_, content);
    ObjectPath::Resolve(gameObject, textPath_, fitText);
}

void ScrollArea::FitContent() {
    if (!content || !fitText) return;
    const Vector2 size = content->Size();
    const TextLayoutResult laid = TextLayout::Lay(fitText->Runs(), fitText->font, size.x, fitText->wrap,
                                                  TextLayout::CurrentMeasurer());
    auto* viewport = gameObject->GetComponent<RectTransform>();
    const float least = viewport ? viewport->Size().y : 0;
    // The letters' reach, and a line's worth of air under the last one so that it clears the edge.
    const float height = std::max(least, laid.inkTop + laid.inkHeight + fitText->fontSize * 0.5f);
    // With a viewport 300 high, ink ending at 380 and font size 40, the height is 400, so
    // MaxOffset is 100. Differences up to half a unit are left alone.
    if (std::abs(content->Size().y - height) > 0.5f) content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

float ScrollArea::MaxOffset() {
    auto* viewport = gameObject->GetComponent<RectTransform>();
    if (!viewport || !content) return 0;
    FitContent();
    return std::max(0.f, content->Size().y - viewport->Size().y);
}

void ScrollArea::ScrollTo(float offset) {
    offset_ = std::clamp(offset, 0.f, MaxOffset());
    if (content) content->anchoredPosition.y = offset_;
}

void ScrollArea::Update() {
    auto* viewport = gameObject->GetComponent<RectTransform>();
    if (!viewport || !content) return;
    FitContent();
    const Vector2 finger = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        // Only a press the viewport itself would take (not one on a panel over it).
        const auto hits = EventSystem::RaycastAll(finger);
        dragging_ = !hits.empty() && hits.front().gameObject &&
                    (hits.front().gameObject == gameObject || hits.front().gameObject->transform->IsChildOf(transform));
        lastY_ = viewport->ScreenToLocalPoint(finger).y;
    } else if (dragging_ && Input::GetPointer()) {
        // Measured in the viewport's units because the content moves with the drag, which would
        // disturb its own coordinates. Moving up by 30 adds 30 to the offset, raising the content.
        const float y = viewport->ScreenToLocalPoint(finger).y;
        ScrollTo(offset_ + (y - lastY_));
        lastY_ = y;
    }
    if (!Input::GetPointer()) dragging_ = false;
    // The content may have changed (a new text): the offset stays within reach.
    if (offset_ > 0) ScrollTo(offset_);
}

}  // namespace engine
