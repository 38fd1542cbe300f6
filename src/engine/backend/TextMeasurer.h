#pragma once
// What a backend tells of its fonts, so that text is laid out (wrapped, shrunk to fit) with the very
// sizes it is drawn at. Sizes are whole pixels, as the fonts are opened.
#include <string_view>

#include "engine/backend/DrawList.h"

namespace engine {

struct FontMetrics {
    float ascent = 0;      // from the top of a line to its baseline
    float lineSkip = 0;    // from one line to the next
    float spaceWidth = 0;  // the advance of a space
    // How far the font's letters reach above and below the baseline: the top of an accented capital and
    // the bottom of a descender. Text is placed and fitted by this span rather than by its line boxes,
    // whose room above the letters differs from font to font.
    float inkTop = 0;
    float inkBottom = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The metrics of a font at a pixel size; false when that font is not at hand (its text is not drawn).
    virtual bool Metrics(FontFace face, bool bold, int px, FontMetrics& out) = 0;
    // The width in pixels of a piece of text without blanks, in that font.
    virtual float Width(FontFace face, bool bold, int px, std::string_view word) = 0;
};

}  // namespace engine
