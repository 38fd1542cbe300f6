#pragma once
// "StickerRoom": the playroom where the child plays with the stickers earned by finding words (the
// pictures of the words), opened from the home screen's sticker-book button; back goes one step, to
// where it was opened. Colour family 4.
//
// The room is a touch scene three screens wide (StickerRoomLayout) on a world-space canvas seen by the
// room's own camera, scrolled sideways with a finger: the stickers lie on its shelves and floor, each one
// draggable (RoomSticker, several fingers at once), and a play button that rides with the view opens the
// mode choice a second after its tap. The header (with the navigation controller's back button) is
// screen-space UI drawn over the room and keeps its presses from reaching it. With no sticker yet the
// room is one screen, where the owl asks the child to find words, beside the same play button.
//
// With stickers there are two rooms, one open at a time under the scene audio manager (Core::SceneManager),
// each with its own music loop, play and tidy-up buttons: the playroom, and beyond the door on its far
// screen the garden, two screens high and scrolled up and down, with a tree whose branches stickers sit on
// and a gate back to the playroom. A sticker let go on the door or the gate is carried through. Along the
// bottom of the open room's view, the palette strip (StickerPalette) holds the stickers not yet placed;
// its button at the lower left slides it in and out of the floor's band under the floor line (the view
// stays). On any screen shape the view shows whole pages side by side under the header
// (StickerRoomLayout::ViewFor), and is laid out again when the shape changes (engine::ShapeWatcher).
namespace engine {
class Scene;
}

void BuildStickerRoom(engine::Scene& scene);

// World units per design unit in the room: the view is 10 units high, the touch framework's own scale
// (its edge scrolling, opening pan and tap tolerance are set in such units).
inline constexpr float kStickerRoomUnit = 10.f / 1920.f;
