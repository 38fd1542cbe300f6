/*
 * Draws draw lists into a picture in memory and lets its pixels be read or saved as PNG. The
 * constructor makes a surface, a software renderer on it and a DrawListRenderer on that; if a step
 * fails, the later ones are left out and the reason is kept. Render must come before Pixel or
 * SavePNG for them to show a frame.
 */
#include "backends/sdl/SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

// The renderer draws into the surface's memory, so it is destroyed first. Either may be null after
// a failed constructor.
struct SoftwareCanvas::Surfaces {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Surfaces() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SoftwareCanvas::SoftwareCanvas(int width, int height, FontPaths fonts)
    : width_(width), height_(height), s_(std::make_unique<Surfaces>()) {
    if (width <= 0 || height <= 0) {
        error_ = "a canvas needs a positive size";
        return;
    }
    s_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s_->surface) {
        error_ = std::string("couldn't make a surface: ") + SDL_GetError();
        return;
    }
    s_->renderer = SDL_CreateSoftwareRenderer(s_->surface);
    if (!s_->renderer) {
        error_ = std::string("couldn't make a software renderer: ") + SDL_GetError();
        return;
    }
    // Set last, so a non-null renderer_ means every step worked; Ok relies on that.
    renderer_ = std::make_unique<DrawListRenderer>(s_->renderer, std::move(fonts));
}

SoftwareCanvas::~SoftwareCanvas() {
    renderer_.reset();  // its textures belong to the renderer
    s_.reset();
}

bool SoftwareCanvas::Ok() const {
    return renderer_ != nullptr;
}

void SoftwareCanvas::Render(const DrawList& list) {
    if (!Ok()) return;
    renderer_->Draw(list, 0, 0, width_, height_, true);
    // SDL collects drawing commands and runs them later. Without the flush, reading the surface
    // directly could miss part of the frame.
    SDL_RenderFlush(s_->renderer);
}

uint32_t SoftwareCanvas::PixelARGB(int x, int row) const {
    if (!s_->surface || x < 0 || row < 0 || x >= width_ || row >= height_) return 0;
    // pitch counts bytes, so the row is found on a byte pointer before it is read as 32-bit
    // pixels.
    auto* p = static_cast<const uint8_t*>(s_->surface->pixels) + row * s_->surface->pitch;
    return reinterpret_cast<const uint32_t*>(p)[x];
}

Color SoftwareCanvas::Pixel(int x, int row) const {
    uint32_t v = PixelARGB(x, row);
    // Splits 0xAARRGGBB: 0xFF336699 gives red 51, green 102, blue 153 and alpha 255.
    return Color::FromBytes(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255), int(v >> 24));
}

bool SoftwareCanvas::SavePNG(const std::string& file, std::string& error) const {
    if (!Ok()) {
        error = error_;
        return false;
    }
    if (IMG_SavePNG(s_->surface, file.c_str()) != 0) {
        error = std::string("couldn't write ") + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool SoftwareCanvas::WriteFramePNG(const DrawList& frame, Vector2Int size, const std::string& file,
                                   std::string& error) {
    // The canvas lives for this one call, with the system's fonts.
    SoftwareCanvas canvas(size.x, size.y);
    if (!canvas.Ok()) {
        error = canvas.Error();
        return false;
    }
    canvas.Render(frame);
    return canvas.SavePNG(file, error);
}

}  // namespace engine
