/*
 * Reads a picture file through SDL_image and turns it, whatever its own pixel format, into tightly
 * packed 32-bit ARGB rows; both SDL surfaces are freed before it returns.
 */
#include "backends/sdl/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::optional<PixelImage> PixelImage::Load(const std::string& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = std::string("couldn't read ") + file + ": " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        error = std::string("couldn't convert ") + file + ": " + SDL_GetError();
        return std::nullopt;
    }
    PixelImage img;
    img.width = argb->w;
    img.height = argb->h;
    img.pixels.resize(size_t(img.width) * size_t(img.height));
    // Rows are copied one at a time because a surface's pitch, its bytes per row, may be larger
    // than width * 4.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.pixels[size_t(y) * size_t(img.width)], static_cast<Uint8*>(argb->pixels) + y * argb->pitch,
                    size_t(img.width) * 4);
    SDL_FreeSurface(argb);
    return img;
}

}  // namespace engine
