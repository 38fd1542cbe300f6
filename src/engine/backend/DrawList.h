#pragma once
// What the engine hands a backend to draw each frame, in order (back to front). Coordinates are screen
// pixels with the origin at the lower left and y up, like pointer positions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/backend/VideoFrame.h"

namespace engine {

// One styled piece of text. A run whose text is "\n" breaks the line.
struct TextRun {
    std::string text;   // UTF-8
    float size = 40;    // pixel height of the font
    bool bold = false;
    bool strikethrough = false;
    Color color = Color::Black();

    bool operator==(const TextRun&) const = default;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class FontFace { Letters, Emoji };  // Letters: the reading font; Emoji: the picture font

struct DrawCommand {
    enum class Kind { Image, Text, Line };
    Kind kind = Kind::Image;

    // Image and Text: the rectangle, rotated by rotation degrees (counter-clockwise) about its centre.
    Rect rect;
    float rotation = 0;
    Color color = Color::White();  // tint of an image, or its fill when image is empty

    // Image: a picture resource path ("Pictures/cat"); empty for a plain filled rectangle.
    std::string image;
    float cornerRadius = 0;  // rounded corners of a plain rectangle, in pixels
    bool preserveAspect = false;
    // Instead of the picture resource: a frame made at run time (a playing video's).
    std::shared_ptr<const VideoFrame> frame;

    // Text
    std::vector<TextRun> runs;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    FontFace font = FontFace::Letters;

    // Line: through points, width in pixels, colour blended from start to end.
    std::vector<Vector2> points;
    float width = 1;
    Color startColor = Color::Black();
    Color endColor = Color::Black();

    // Drawn only inside clip (screen pixels) when clipped: a mask above it (a scrolling area's).
    bool clipped = false;
    Rect clip;

    // The same command: draws the same thing (a video frame is the same when it is the same frame).
    bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor = Color::White();
    Vector2Int screen{1080, 1920};
    // What the picture names stood for when the list was made (Resources::PictureGeneration).
    uint64_t pictures = 0;

    // Two lists that compare equal draw the same picture.
    bool operator==(const DrawList&) const = default;
};

}  // namespace engine
