/*
 * Turns the player's current frame into one image draw command, and emits nothing without a
 * player, a frame of real size or any opacity.
 */
#include "engine/video/VideoImage.h"

#include "engine/GameObject.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

VideoPlayer* VideoImage::Player() const {
    if (VideoPlayer* p = player.Get()) return p;
    return gameObject ? gameObject->GetComponent<VideoPlayer>() : nullptr;
}

void VideoImage::Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float /*scale*/) const {
    VideoPlayer* p = Player();
    if (!p) return;
    auto frame = p->Frame();
    if (!frame || frame->width <= 0 || frame->height <= 0) return;
    Color tint = StateTint();
    // A colour alpha of 0.5, a tint alpha of 1 and a passed alpha of 0.5 give 0.25.
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    if (c.a <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.rect = rect;
    cmd.rotation = rotation;
    cmd.color = c;
    cmd.preserveAspect = preserveAspect;
    // The command holds the frame itself, so the picture lasts even if the player moves on.
    cmd.frame = std::move(frame);
    list.commands.push_back(std::move(cmd));
}

}  // namespace engine
