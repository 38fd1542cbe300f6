#pragma once
// Text laid out in lines the way the backends draw it: words (runs of text between blanks) measured in the
// backend's fonts at whole pixel sizes, a blank's advance between words, a new line at each line break and,
// when wrapping, before a word that does not fit the width. A word wider than the width is broken between
// its letters, so nothing runs out of the side of its box.
//
// Text uses it to shrink a label to fit its rectangle; the drawing backend uses it to place the words, so
// the two agree to the pixel.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/backend/DrawList.h"
#include "engine/backend/TextMeasurer.h"

namespace engine {

struct TextPiece {
    int run = 0;       // index of its run
    std::string text;  // a word, or a part of a broken word
    float x = 0;       // from the left of its line
    float width = 0;
    float ascent = 0;       // of its run's font
    float strikeExtra = 0;  // the blank after it, struck through with it (same run on both sides)
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0, height = 0, ascent = 0;
    float inkTop = 0, inkBottom = 0;  // the reach of its fonts' letters above and below its baseline
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
    // The span the letters take, from the top of the first line's letters to the bottom of the last
    // line's descenders: inkTop from the top of the first line, inkHeight from there. This span is what
    // is aligned in a box and what has to fit it.
    float inkTop = 0;
    float inkHeight = 0;
    bool anyFont = false;  // false when no run's font is at hand (nothing is drawn)
    bool brokeWord = false;
    bool Fits(Vector2 box) const { return width <= box.x + 0.5f && inkHeight <= box.y + 0.5f; }
    // Where the top of the first line goes in a box of that top and height (y down), for a vertical
    // alignment of 0 (upper), 1 (middle) or 2 (lower).
    float TopIn(float boxTop, float boxHeight, int vertical) const;
};

// How a label fits its box: its runs' sizes are multiplied by factor; wrap says whether its lines wrap.
struct TextFit {
    float factor = 1;
    bool wrap = false;
    bool fits = true;  // false when even the smallest size overflows (then the smallest size, wrapped)
};

class TextLayout {
public:
    // The runs (sizes in pixels before pxScale) in lines no wider than maxWidth when wrapping. A run's
    // font size is round(size * pxScale) whole pixels; widths come out in those pixels.
    static TextLayoutResult Lay(const std::vector<TextRun>& runs, FontFace face, float maxWidth, bool wrap,
                                TextMeasurer& measurer, float pxScale = 1);

    // The largest sizes, down to minFactor of the runs' own, at which the runs fit the box: first on the
    // lines they have (unless wrap is asked for), then wrapped; the smallest size, wrapped, when nothing
    // fits.
    static TextFit BestFit(const std::vector<TextRun>& runs, FontFace face, Vector2 box, float minFactor,
                           bool wrap, TextMeasurer& measurer);

    // The measurer of the current engine's backend, or an estimate when it has none.
    static TextMeasurer& CurrentMeasurer();
};

}  // namespace engine
