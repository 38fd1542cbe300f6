#pragma once
// A vertical scrolling area: put it on a viewport object (with a RectMask2D, so that what lies outside is
// not seen, and a Graphic that takes pointers, so that a press there is the viewport's). Its content is a
// child anchored at the viewport's top; a finger pressed in the viewport and dragged up or down moves the
// content with it, from its top at the viewport's top to its bottom at the viewport's bottom, no further.
// When fitText is set, the content's height follows that text as laid out in the content's width.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class RectTransform;
class Text;

class ScrollArea : public Component {
public:
    ENGINE_CLONEABLE(ScrollArea)
    ScrollArea() = default;
    // A copy (of a panel made once and shown as copies) scrolls its own content, the copy's.
    ScrollArea(const ScrollArea& other);

    Ref<RectTransform> content;
    Ref<Text> fitText;

    // How far the content is moved up, in the viewport's units (0 at the top).
    float Offset() const { return offset_; }
    // The farthest it can go: the content's height past the viewport's (0 when it fits).
    float MaxOffset();
    // Moves the content to an offset (kept within 0 .. MaxOffset).
    void ScrollTo(float offset);

protected:
    void Awake() override;
    void Update() override;

private:
    void FitContent();
    float offset_ = 0;
    bool dragging_ = false;
    float lastY_ = 0;  // the finger, in the viewport's units
    std::optional<std::vector<int>> contentPath_, textPath_;  // the original's, below its object
};

}  // namespace engine
