/*
 * Looks on disk for the font files that text is drawn with: regular and bold letters and colour
 * emoji. System() tries exact paths for each one first, then searches the font's folder by parts
 * of the file name. A font that is not found leaves its path empty instead of failing.
 */
#include "backends/sdl/FontPaths.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

bool FileExists(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The first existing file among the candidates, else a file of the folder whose name has every part.
std::string FindFontFile(const std::vector<std::string>& candidates, const std::string& folder,
                         const std::vector<std::string>& parts, const std::vector<std::string>& without) {
    for (auto& c : candidates)
        if (FileExists(c)) return c;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return {};
    std::vector<std::string> found;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".ttf") continue;
        bool ok = true;
        for (auto& p : parts) ok = ok && name.find(p) != std::string::npos;
        // These parts keep other styles out: Andika-BoldItalic.ttf has both "Andika" and "Bold",
        // yet "Italic" rules it out for the bold letters.
        for (auto& w : without) ok = ok && name.find(w) == std::string::npos;
        if (ok) found.push_back(entry.path().string());
    }
    // A folder is listed in no fixed order, so sorting makes the choice the same on each run.
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

}  // namespace

FontPaths FontPaths::System() {
    FontPaths f;
    const std::string andika = "/usr/share/fonts/truetype/andika";
    f.lettersRegular = FindFontFile({andika + "/Andika-Regular.ttf", andika + "/Andika-R.ttf"}, andika,
                                    {"Andika"}, {"Bold", "Italic", "-B", "-I"});
    f.lettersBold = FindFontFile({andika + "/Andika-Bold.ttf", andika + "/Andika-B.ttf"}, andika,
                                 {"Andika", "Bold"}, {"Italic"});
    const std::string noto = "/usr/share/fonts/truetype/noto";
    f.emoji = FindFontFile({noto + "/NotoColorEmoji.ttf"}, noto, {"ColorEmoji"}, {});
    return f;
}

}  // namespace engine
