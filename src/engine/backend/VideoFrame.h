#pragma once
// A picture made while the game runs: one frame of a playing video. The draw list carries it like a
// picture resource; a backend keeps one texture per stream and uploads a frame only when its serial
// changes. A frame is never changed once it is handed out.
#include <cstdint>
#include <vector>

namespace engine {

struct VideoFrame {
    int width = 0, height = 0;
    // 0xAARRGGBB (native byte order), rows from the top: the first width * height of them (there may be
    // more, unused, after the last row). Empty where the picture stays outside the program (a browser's
    // video element): that backend draws the picture of the frame's stream itself.
    std::vector<uint32_t> pixels;
    // The playback it belongs to (unique in the program), and its count within it (from 1).
    uint64_t stream = 0;
    uint64_t serial = 0;
    // Where in the video it is shown, in seconds from the start.
    double time = 0;
};

}  // namespace engine
