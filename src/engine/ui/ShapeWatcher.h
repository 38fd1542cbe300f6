#pragma once
// Tells a screen when the screen's shape changes while it is open (a window resized, a tablet turned), so
// that it can lay itself out again without being rebuilt: what the player has done stays as it is. The
// canvases take the new size by themselves; the screen moves what depends on the orientation or on the
// space (rows of cards, a board beside its word list).
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class ShapeWatcher : public Component {
public:
    ENGINE_CLONEABLE(ShapeWatcher)
    // Called with the new screen size, in pixels, in the Update of the first frame that sees it.
    std::function<void(Vector2Int screen)> onShapeChanged;

    // The screen size it last saw.
    Vector2Int Seen() const { return seen_; }

protected:
    void Awake() override;
    void Update() override;

private:
    Vector2Int seen_{0, 0};
};

}  // namespace engine
