#pragma once
// Base of what a canvas draws (Image, Text): a colour with alpha, and whether it is a raycast target (it
// receives clicks and blocks those below it).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/backend/DrawList.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Graphic();

    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Whether a screen point hits this graphic (inside its rectangle, active, raycastTarget).
    virtual bool Raycast(Vector2 screen);

    // A tint multiplied into the colour when drawn (a button's pressed or disabled look); white by default.
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color StateTint() const { return stateTint_; }

    // Internal: appends this graphic's draw command. rect is the screen rectangle (unrotated),
    // rotation its angle, alpha the multiplied alpha of the canvas groups above, scale pixels per unit.
    virtual void Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const = 0;

protected:
    void Awake() override;

private:
    Color stateTint_ = Color::White();
};

}  // namespace engine
