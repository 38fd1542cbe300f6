#pragma once
// Shows the picture of a VideoPlayer on the canvas, in this object's rectangle: nothing before the first
// picture, the last one after the end. Tinted by its colour like an Image; not a raycast target unless set.
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class VideoPlayer;

class VideoImage : public Graphic {
public:
    ENGINE_CLONEABLE(VideoImage)
    VideoImage() { raycastTarget = false; }

    // The player whose picture is shown; the VideoPlayer on this object when empty.
    Ref<VideoPlayer> player;
    // Keeps the picture's own proportions inside the rectangle (centred).
    bool preserveAspect = true;

    VideoPlayer* Player() const;
    void Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const override;
};

}  // namespace engine
