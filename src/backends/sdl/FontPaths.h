#pragma once
// The font files text is drawn with.
#include <string>

namespace engine {

// Font files; empty fields are looked up on the system (Debian fonts-sil-andika, fonts-noto-color-emoji).
struct FontPaths {
    std::string lettersRegular;
    std::string lettersBold;
    std::string emoji;
    // The files found on this system (empty strings for those that are missing).
    static FontPaths System();
};

}  // namespace engine
