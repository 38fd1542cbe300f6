/*
 * Opens fonts on demand and measures text with them, keeping fonts, font metrics and word widths
 * in three caches. Font is the root of it: Metrics, Width and Ink ask it for the open font when
 * they need one, and report failure or a width of 0 when it has none. Metrics and widths are
 * cached at the size the font was opened at and multiplied by Scale on the way out, so the picture
 * font needs one entry for all drawn sizes.
 */
#include "backends/sdl/TtfFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "engine/Log.h"

namespace engine {

// SDL_ttf is started once and shared by later objects. If it can't start, ready_ stays false and
// Font returns nullptr from then on.
TtfFonts::TtfFonts(FontPaths paths) : paths_(std::move(paths)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(std::string("The font library did not start (") + TTF_GetError() +
                        "): text is not drawn");
    } else {
        ready_ = true;
    }
}

TtfFonts::~TtfFonts() {
    for (auto& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
}

float TtfFonts::Scale(FontFace face, int px) {
    // Picture text drawn at 32 px is scaled by 32 / 109, about 0.29; letters are opened at the
    // wanted size and need no scaling.
    return face == FontFace::Emoji ? static_cast<float>(px) / kEmojiStrike : 1.f;
}

// The returned font stays owned by the cache. A later call for another font or size may close it,
// so use it at once and don't keep it.
TTF_Font* TtfFonts::Font(FontFace face, bool bold, int px) {
    if (!ready_) return nullptr;
    const Slot slot = face == FontFace::Emoji ? kEmoji : bold ? kBold : kRegular;
    if (slot == kEmoji) px = kEmojiStrike;
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->slot == slot && it->px == px) {
            // Moves the entry to the front without copying it, which keeps the list in order of
            // last use.
            if (it != fonts_.begin()) fonts_.splice(fonts_.begin(), fonts_, it);
            return fonts_.front().font;
        }
    }
    // Checked after the cache, so sizes already open are still served. One failure marks the whole
    // slot, and no further size of it is tried or logged.
    if (missingLogged_[slot]) return nullptr;
    const std::string& file = slot == kRegular ? paths_.lettersRegular
                              : slot == kBold  ? paths_.lettersBold
                                               : paths_.emoji;
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
    if (!f) {
        static const char* what[] = {"reading font (Andika)", "bold reading font (Andika Bold)",
                                     "picture font (Noto Color Emoji)"};
        static const char* package[] = {"fonts-sil-andika", "fonts-sil-andika", "fonts-noto-color-emoji"};
        std::string why = file.empty() ? std::string("no font file was found")
                                       : "couldn't open " + file + " (" + TTF_GetError() + ")";
        Debug::LogError(std::string("The ") + what[slot] + " is missing: " + why +
                        "; install the Debian package " + package[slot] +
                        ". Text in this font is not drawn.");
        missingLogged_[slot] = true;
        return nullptr;
    }
    if (slot != kEmoji) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.push_front({slot, px, f});
    // The new font is at the front, so the one closed is the least recently used, never the one
    // returned.
    if (fonts_.size() > kFontLimit) {
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    return f;
}

bool TtfFonts::Metrics(FontFace face, bool bold, int px, FontMetrics& out) {
    // Packs the weight above bit 20 and the size below it: bold at 40 px is 1 << 20 | 40. Sizes
    // must stay below 1 << 20 to keep keys apart.
    const int key = (face == FontFace::Emoji ? 2
                     : bold                  ? 1
                                             : 0)
                        << 20 |
                    (face == FontFace::Emoji ? kEmojiStrike : px);
    FontMetrics m;
    if (auto it = metrics_.find(key); it != metrics_.end()) {
        m = it->second;
    } else {
        TTF_Font* font = Font(face, bold, px);
        if (!font) return false;
        m.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
        m.ascent = static_cast<float>(TTF_FontAscent(font));
        int advance = 0;
        if (TTF_GlyphMetrics32(font, ' ', nullptr, nullptr, nullptr, nullptr, &advance) != 0)
            advance = px / 4;
        m.spaceWidth = static_cast<float>(advance);
        if (face == FontFace::Emoji) {
            m.inkTop = m.ascent;
            m.inkBottom = static_cast<float>(-TTF_FontDescent(font));
        } else {
            // The letters that reach highest and lowest: accented capitals, descenders, the tail of Q.
            for (Uint32 c :
                 {0xC9u, 0xC1u, 0xC5u, 0xC7u, Uint32('g'), Uint32('j'), Uint32('y'), Uint32('Q')}) {
                int minY = 0, maxY = 0;
                // A letter the font lacks is skipped. minY is negative below the baseline, so a
                // descender with minY = -5 raises inkBottom to 5.
                if (TTF_GlyphMetrics32(font, c, nullptr, nullptr, &minY, &maxY, nullptr) != 0) continue;
                m.inkTop = std::max(m.inkTop, static_cast<float>(maxY));
                m.inkBottom = std::max(m.inkBottom, static_cast<float>(-minY));
            }
            // If no letter gave a reach, the font's own ascent or descent stands in.
            if (m.inkTop <= 0) m.inkTop = m.ascent;
            if (m.inkBottom <= 0) m.inkBottom = static_cast<float>(-TTF_FontDescent(font));
        }
        metrics_.emplace(key, m);
    }
    const float k = Scale(face, px);
    out.lineSkip = m.lineSkip * k;
    out.ascent = m.ascent * k;
    out.spaceWidth = m.spaceWidth * k;
    out.inkTop = m.inkTop * k;
    out.inkBottom = m.inkBottom * k;
    return true;
}

// The top, bottom and left come from single glyphs, the right from the width of the whole word. An
// empty word leaves the letters' reach at 0.
bool TtfFonts::Ink(FontFace face, bool bold, int px, std::string_view word, Reach& out) {
    TTF_Font* font = Font(face, bold, px);
    if (!font) return false;
    const float k = Scale(face, px);
    out = Reach{};
    // Width may ask Font for this same font, which is at the front already, so the pointer above
    // stays valid.
    out.right = Width(face, bold, px, word);
    if (face == FontFace::Emoji) {
        out.top = TTF_FontAscent(font) * k;
        out.bottom = -TTF_FontDescent(font) * k;
        return true;
    }
    bool first = true;
    int lastAdvance = 0, lastMaxX = 0;
    for (size_t i = 0; i < word.size();) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // Decodes UTF-8 by hand: the first byte gives the length and its low bits. For 0xC3 0x89,
        // n is 2, cp starts as 3, and 3 << 6 | 9 is 0xC9. The inner loop stops at the word's end,
        // so a cut-off sequence isn't read past it.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        Uint32 cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int j = 1; j < n && i + j < word.size(); ++j)
            cp = cp << 6 | (static_cast<unsigned char>(word[i + j]) & 0x3F);
        i += static_cast<size_t>(n);
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
        // Only the first letter found in the font sets the left edge; it is negative when the ink
        // starts before the origin.
        if (first) out.left = minX * k;
        first = false;
        lastAdvance = advance;
        lastMaxX = maxX;
        out.top = std::max(out.top, maxY * k);
        out.bottom = std::max(out.bottom, -minY * k);
    }
    // The last letter's ink ends short of (or past) its advance.
    if (!first) out.right -= (lastAdvance - lastMaxX) * k;
    return true;
}

float TtfFonts::Width(FontFace face, bool bold, int px, std::string_view word) {
    if (word.empty()) return 0;
    const int size = face == FontFace::Emoji ? kEmojiStrike : px;
    char style[24];
    // The style goes in front of the word, so the same word in another face, weight or size has
    // its own entry. Bold is dropped for pictures, which have one weight.
    std::snprintf(style, sizeof style, "%d|%d|%d|", int(face), int(bold && face != FontFace::Emoji), size);
    std::string key = style;
    key.append(word);
    float width = 0;
    if (auto it = widths_.find(key); it != widths_.end()) {
        width = it->second;
    } else {
        TTF_Font* font = Font(face, bold, px);
        if (!font) return 0;
        int w = 0, h = 0;
        // Measures the word where it sits in key, behind the style, because a string_view need not
        // end in the zero byte SDL_ttf expects.
        if (TTF_SizeUTF8(font, key.c_str() + std::char_traits<char>::length(style), &w, &h) != 0) w = 0;
        width = static_cast<float>(w);
        // Emptying the whole cache at the limit bounds its memory without tracking use; widths are
        // simply measured again.
        if (widths_.size() >= kWidthLimit) widths_.clear();
        widths_.emplace(std::move(key), width);
    }
    return width * Scale(face, px);
}

}  // namespace engine
