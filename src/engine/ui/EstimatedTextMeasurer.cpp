/*
 * Estimates text size by adding up a width in ems for each character and multiplying by the pixel
 * size; line metrics are fixed fractions of that size.
 */
#include "engine/ui/EstimatedTextMeasurer.h"

#include <cstring>

namespace engine {

bool EstimatedTextMeasurer::Metrics(FontFace face, bool, int px, FontMetrics& out) {
    const bool emoji = face == FontFace::Emoji;
    out.ascent = px * (emoji ? 0.95f : 1.0f);
    out.lineSkip = px * (emoji ? 1.17f : 1.3f);
    out.spaceWidth = px * (emoji ? 0.5f : 0.25f);
    out.inkTop = px * (emoji ? 0.93f : 1.0f);
    out.inkBottom = px * 0.25f;
    return true;
}

float EstimatedTextMeasurer::Width(FontFace face, bool bold, int px, std::string_view word) {
    float em = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // UTF-8 continuation bytes are skipped, so a multi-byte character counts once, at its lead
        // byte.
        if ((c & 0xC0) == 0x80) continue;  // inside a character
        if (face == FontFace::Emoji || c >= 0x80) {
            em += face == FontFace::Emoji ? 1.25f : 0.6f;
        } else if (std::strchr("MW", c)) {
            em += 0.9f;
        } else if (std::strchr("mw", c)) {
            em += 0.8f;
        } else if (std::strchr("iljtfrI!.,:;'|", c)) {
            em += 0.3f;
        } else if (c >= 'A' && c <= 'Z') {
            em += 0.68f;
        } else {
            em += 0.52f;
        }
    }
    // "Will" at 20 px is 0.9 + 3 * 0.3 = 1.8 em, so 36 px, or 37.8 in bold. Emoji ignore bold.
    return em * px * (bold && face != FontFace::Emoji ? 1.05f : 1.f);
}

}  // namespace engine
