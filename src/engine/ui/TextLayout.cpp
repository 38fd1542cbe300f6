/*
 * Breaks styled runs into measured lines and finds the largest size at which they fit a box. Lay
 * walks the runs word by word, holding each blank back until the next word shows whether it stays
 * on the line, and then adds up the size and the inked extent. BestFit repeats Lay at different
 * sizes in a binary search. The widths come from the backend's measurer, or from an estimate when
 * there is none.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/EstimatedTextMeasurer.h"

namespace engine {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Length in bytes of the UTF-8 character that starts at s[i].
size_t charLength(const std::string& s, size_t i) {
    size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    return j - i;
}

std::vector<TextRun> scaled(const std::vector<TextRun>& runs, float factor) {
    std::vector<TextRun> out = runs;
    for (auto& r : out) r.size *= factor;
    return out;
}

}  // namespace

TextLayoutResult TextLayout::Lay(const std::vector<TextRun>& runs, FontFace face, float maxWidth, bool wrap,
                                 TextMeasurer& measurer, float pxScale) {
    TextLayoutResult out;
    auto& lines = out.lines;
    lines.emplace_back();
    // A blank is only noted here and gets its width when a word follows on the same line. Blanks
    // at the start or end of a line therefore add nothing to it.
    bool pendingSpace = false;
    float pendingSpaceWidth = 0;
    int pendingRun = -1;
    FontMetrics last;

    // A line with nothing on it takes the measures of the last font.
    auto measureEmpty = [&](TextLine& line, const FontMetrics& fm) {
        line.height = fm.lineSkip;
        line.ascent = fm.ascent;
        line.inkTop = fm.inkTop;
        line.inkBottom = fm.inkBottom;
    };
    auto newLine = [&] {
        // A height of 0 marks a line that has not been measured yet.
        if (lines.back().pieces.empty() && lines.back().height == 0) measureEmpty(lines.back(), last);
        lines.emplace_back();
        pendingSpace = false;
    };

    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const TextRun& run = runs[ri];
        if (run.text.empty()) continue;
        const int px = std::max(1, static_cast<int>(std::lround(run.size * pxScale)));
        FontMetrics fm;
        // A run without metrics is passed over whole, its line breaks included. If this happens to
        // every run, anyFont is not set.
        if (!measurer.Metrics(face, run.bold, px, fm)) continue;
        out.anyFont = true;
        last = fm;

        auto put = [&](std::string text, float w, float gap) {
            TextLine& line = lines.back();
            // A gap above 0 means that the line already has a piece, so back() is valid. The gap
            // is given to the piece before it only when that piece, the blank and this word belong
            // to the same run.
            if (gap > 0 && pendingRun == line.pieces.back().run && pendingRun == static_cast<int>(ri))
                line.pieces.back().strikeExtra = gap;
            TextPiece p;
            p.run = static_cast<int>(ri);
            p.text = std::move(text);
            p.x = line.width + gap;
            p.width = w;
            p.ascent = fm.ascent;
            line.width = p.x + p.width;
            line.height = std::max(line.height, fm.lineSkip);
            line.ascent = std::max(line.ascent, fm.ascent);
            line.inkTop = std::max(line.inkTop, fm.inkTop);
            line.inkBottom = std::max(line.inkBottom, fm.inkBottom);
            line.pieces.push_back(std::move(p));
            pendingSpace = false;
        };

        // A word goes on the line after the blank before it, or on a new line when it does not fit; a word
        // wider than a line is broken between letters.
        auto place = [&](std::string rest) {
            while (!rest.empty()) {
                // Fetched anew on each pass, because newLine grows the vector and may move the
                // lines.
                TextLine& line = lines.back();
                const float w = measurer.Width(face, run.bold, px, rest);
                const bool blank = pendingSpace && !line.pieces.empty();
                const float gap = blank ? pendingSpaceWidth : 0;
                // Half a pixel of slack keeps a word that is over by a rounding error from
                // wrapping.
                if (!wrap || line.width + gap + w <= maxWidth + 0.5f) {
                    put(std::move(rest), w, gap);
                    return;
                }
                if (blank) {
                    // The new line drops the blank, and the next pass tries the same word again on
                    // the empty line.
                    newLine();
                    continue;
                }
                // No blank to break at: as many letters as fit the rest of this line.
                const float room = maxWidth + 0.5f - line.width;
                size_t cut = 0;
                float cutWidth = 0;
                // Tries ever longer prefixes that end on whole characters. With letters 30 wide
                // and a maxWidth of 100, "abcde" gets as far as "abc" (90), since 120 is over
                // 100.5, and "de" goes on the next line. The full word needs no try, as it is
                // known not to fit.
                for (size_t b = charLength(rest, 0); b < rest.size(); b += charLength(rest, b)) {
                    const float pw = measurer.Width(face, run.bold, px, std::string_view(rest).substr(0, b));
                    if (pw > room) break;
                    cut = b;
                    cutWidth = pw;
                }
                if (cut == 0) {
                    if (!line.pieces.empty()) {
                        newLine();
                        continue;
                    }
                    // Not even one letter fits: it goes alone on its line.
                    cut = charLength(rest, 0);
                    cutWidth = measurer.Width(face, run.bold, px, std::string_view(rest).substr(0, cut));
                }
                put(rest.substr(0, cut), cutWidth, 0);
                out.brokeWord = true;
                rest.erase(0, cut);
                newLine();
            }
        };

        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            const char ch = s[i];
            if (ch == '\n') {
                if (lines.back().height == 0) measureEmpty(lines.back(), fm);
                newLine();
                ++i;
                continue;
            }
            if (ch == ' ' || ch == '\t' || ch == '\r') {
                if (ch != '\r') {
                    // Blanks in a row add up, even across runs, each at the space width of its own
                    // font. A tab counts as one space and '\r' as nothing.
                    if (pendingSpace) {
                        pendingSpaceWidth += fm.spaceWidth;
                    } else {
                        pendingSpace = true;
                        pendingSpaceWidth = fm.spaceWidth;
                        pendingRun = static_cast<int>(ri);
                    }
                }
                ++i;
                continue;
            }
            size_t j = i;
            while (j < s.size() && !isBlank(s[j])) ++j;
            // A word ends where its run ends. The next run's text then follows with no gap unless
            // a blank came between.
            place(s.substr(i, j - i));
            i = j;
        }
    }
    while (lines.size() > 1 && lines.back().pieces.empty()) lines.pop_back();
    float above = 0;  // of the last line, from the top of the first
    for (size_t i = 0; i < lines.size(); ++i) {
        out.width = std::max(out.width, lines[i].width);
        if (i + 1 == lines.size()) above = out.height;
        out.height += lines[i].height;
    }
    const TextLine& first = lines.front();
    const TextLine& end = lines.back();
    if (first.height > 0 || end.height > 0) {
        // From the top of the first line down to its ink. With an ascent of 30, inkTop 22 and
        // inkBottom 6, a single line gives 30 - 22 = 8 here and an inkHeight of 30 + 6 - 8 = 28.
        out.inkTop = first.ascent - first.inkTop;
        out.inkHeight = std::max(0.f, above + end.ascent + end.inkBottom - out.inkTop);
    }
    return out;
}

// Aligns the ink rather than the line boxes. An inkTop of 8 and inkHeight of 28, centred in a box
// 100 high at 0, give a top of 36 - 8 = 28: the ink runs from 36 to 64, with 36 free on either
// side.
float TextLayoutResult::TopIn(float boxTop, float boxHeight, int vertical) const {
    if (vertical <= 0) return boxTop - inkTop;
    if (vertical == 1) return boxTop + (boxHeight - inkHeight) / 2 - inkTop;
    return boxTop + boxHeight - inkHeight - inkTop;
}

TextFit TextLayout::BestFit(const std::vector<TextRun>& runs, FontFace face, Vector2 box, float minFactor,
                            bool wrap, TextMeasurer& measurer) {
    TextFit fit;
    fit.wrap = wrap;
    if (runs.empty() || box.x <= 0 || box.y <= 0) return fit;
    minFactor = std::clamp(minFactor, 0.01f, 1.f);
    float largest = 0;
    for (const auto& r : runs) largest = std::max(largest, r.size);
    if (largest <= 0) return fit;

    auto fitsAt = [&](float f, bool wrapped) {
        return Lay(scaled(runs, f), face, box.x, wrapped, measurer).Fits(box);
    };
    // The largest factor (on whole pixels of the largest run) from 1 down to minFactor that fits; 0 when
    // none does.
    auto search = [&](bool wrapped) -> float {
        if (fitsAt(1, wrapped)) return 1;
        // The full size has just failed, so a whole largest size starts one below it: 40 gives 39,
        // while 40.5 gives 40.
        const int hi = static_cast<int>(std::floor(largest)) - (std::floor(largest) == largest ? 1 : 0);
        // The small subtraction keeps a product such as 10.00001 from being rounded up to 11.
        const int lo = std::max(1, static_cast<int>(std::ceil(largest * minFactor - 1e-3f)));
        // No whole pixel size lies between the limits, so only the minimum itself is left to try.
        if (hi < lo) return fitsAt(minFactor, wrapped) ? minFactor : 0;
        if (!fitsAt(lo / largest, wrapped)) return 0;
        // good always fits, and bad is a size that failed or lies above the full size. With a
        // largest of 40, a lowest of 10 and 27 the last to fit, the tries are 25, 32, 28, 26 and
        // 27, giving 27 / 40 = 0.675. This relies on a smaller size fitting wherever a larger one
        // does.
        int good = lo, bad = hi + 1;
        while (bad - good > 1) {
            const int mid = (good + bad) / 2;
            if (fitsAt(mid / largest, wrapped))
                good = mid;
            else
                bad = mid;
        }
        return good / largest;
    };
    // Lines kept as written come first, even if wrapping would allow a larger size.
    if (!wrap) {
        if (float f = search(false); f > 0) return {f, false, true};
    }
    if (float f = search(true); f > 0) return {f, true, true};
    // Nothing fits, so the text takes the smallest size, wrapped, with the last value false to say
    // so.
    return {minFactor, true, false};
}

TextMeasurer& TextLayout::CurrentMeasurer() {
    // Made once and kept, so the returned reference stays valid. Text::FitIn compares its address
    // and fits again when the backend's measurer takes over.
    static EstimatedTextMeasurer estimate;
    if (Engine* e = Engine::Current())
        if (TextMeasurer* m = e->GetBackend().Measurer()) return *m;
    return estimate;
}

}  // namespace engine
