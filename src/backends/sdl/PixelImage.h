#pragma once
// A decoded picture file as plain pixels (0xAARRGGBB, rows from the top), for checking screenshots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int row) const { return pixels[size_t(row) * size_t(width) + size_t(x)]; }
    // Reads a PNG (or JPEG) file; nullopt with the reason in error when it cannot.
    static std::optional<PixelImage> Load(const std::string& file, std::string& error);
};

}  // namespace engine
