#pragma once
// The fonts text is drawn in, opened with SDL_ttf at whole pixel sizes and kept (least recently used
// closed first), and the text metrics they give. The renderer draws with them and lays its text out with
// these metrics; handed to the engine as its backend's measurer, they let labels be fitted exactly as
// they will be drawn, with or without a window.
//
// The picture font (Noto Color Emoji) is a bitmap font of one size: its text is drawn at that size and
// scaled, and its metrics are scaled the same way.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/sdl/FontPaths.h"
#include "engine/backend/TextMeasurer.h"

struct _TTF_Font;

namespace engine {

class TtfFonts : public TextMeasurer {
public:
    // Noto Color Emoji has a single strike of this many pixels per em.
    static constexpr int kEmojiStrike = 109;
    static constexpr size_t kFontLimit = 24;
    static constexpr size_t kWidthLimit = 8192;

    explicit TtfFonts(FontPaths paths = FontPaths::System());
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // The font of a face and weight at a pixel size (the picture font at its one size); nullptr when it is
    // missing, which is logged once per font.
    _TTF_Font* Font(FontFace face, bool bold, int px);
    // What a drawn size of px pixels is scaled by: 1, or for the picture font px / kEmojiStrike.
    static float Scale(FontFace face, int px);

    bool Metrics(FontFace face, bool bold, int px, FontMetrics& out) override;
    float Width(FontFace face, bool bold, int px, std::string_view word) override;

    // Where the letters of a word reach, in pixels: above (top) and below (bottom) its baseline, and from
    // the start of its advance (left, right). False when the font is missing.
    struct Reach {
        float top = 0, bottom = 0, left = 0, right = 0;
    };
    bool Ink(FontFace face, bool bold, int px, std::string_view word, Reach& out);

    const FontPaths& Paths() const { return paths_; }

private:
    enum Slot { kRegular = 0, kBold = 1, kEmoji = 2 };
    struct Entry {
        Slot slot;
        int px;
        _TTF_Font* font;
    };
    FontPaths paths_;
    bool ready_ = false;
    bool missingLogged_[3] = {false, false, false};
    std::list<Entry> fonts_;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<int, FontMetrics> metrics_;  // by weight and size, at the font's own size
};

}  // namespace engine
