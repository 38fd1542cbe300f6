/*
 * Turns the image's settings into at most one draw command, skipping it when the tinted colour is
 * fully transparent or the fill is empty.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

namespace {
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void Image::Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const {
    Color c = multiply(color, StateTint());
    c.a *= alpha;
    if (c.a <= 0) return;
    float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (fill <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.rect = rect;
    if (fill < 1) cmd.rect.width = rect.width * fill;  // from the left edge (unrotated images)
    if (!sprite.empty() && spriteScale > 0 && spriteScale != 1) {
        const float w = cmd.rect.width * spriteScale, h = cmd.rect.height * spriteScale;
        // Scales about the centre of the filled part: at spriteScale 0.5 a rectangle 100 wide at x
        // 0 becomes 50 wide at x 25.
        cmd.rect = {cmd.rect.x + (cmd.rect.width - w) / 2, cmd.rect.y + (cmd.rect.height - h) / 2, w, h};
    }
    cmd.rotation = rotation;
    cmd.color = c;
    cmd.image = sprite;
    cmd.cornerRadius = cornerRadius * scale;
    cmd.preserveAspect = preserveAspect;
    list.commands.push_back(std::move(cmd));
}

}  // namespace engine
