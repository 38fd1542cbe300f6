#pragma once
// An offscreen picture the DrawListRenderer draws into with SDL's software renderer: no window, no
// display, no video driver. Headless screenshots (as the headless backend's frame writer), the renderer's
// tests and its benchmark use it.
#include <cstdint>
#include <memory>
#include <string>

#include "backends/sdl/DrawListRenderer.h"
#include "engine/Math.h"
#include "engine/backend/DrawList.h"

namespace engine {

class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height, FontPaths fonts = FontPaths::System());
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // False (with the reason in Error()) when the surface or its renderer could not be made.
    bool Ok() const;
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws the list over the whole canvas, its screen scaled to the canvas size.
    void Render(const DrawList& list);

    // The colour at a pixel, x from the left and row from the top (as in the PNG); transparent black
    // outside the canvas.
    Color Pixel(int x, int row) const;
    // 0xAARRGGBB at a pixel, as Pixel().
    uint32_t PixelARGB(int x, int row) const;

    // Writes the canvas as a PNG file; false with the reason in error.
    bool SavePNG(const std::string& file, std::string& error) const;

    // Draws one frame on a canvas of the given size and writes it as a PNG file (the headless backend's
    // frame writer); false with the reason in error.
    static bool WriteFramePNG(const DrawList& frame, Vector2Int size, const std::string& file,
                              std::string& error);

    DrawListRenderer* Renderer() { return renderer_.get(); }

private:
    struct Surfaces;
    int width_, height_;
    std::string error_;
    std::unique_ptr<Surfaces> s_;
    std::unique_ptr<DrawListRenderer> renderer_;
};

}  // namespace engine
