#pragma once
// A picture ("Pictures/cat", "Icons/star") or, with no sprite, a filled rectangle with rounded corners.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    ENGINE_CLONEABLE(Image)

    std::string sprite;  // picture resource path; empty: a plain rectangle of the colour
    float cornerRadius = 0;  // in canvas units
    bool preserveAspect = false;
    // Horizontal fill from the left, 0..1 (progress bars); 1 draws the whole rectangle.
    float fillAmount = 1;
    // A picture drawn at this fraction of the rectangle, centred (a picture on a padded button whose
    // whole rectangle takes the clicks); 1 fills it.
    float spriteScale = 1;

    void Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const override;
};

}  // namespace engine
