/*
 * Turns a label's text and style into runs and a draw command in pixels. Emit builds the runs in
 * canvas units, asks FitIn for a size factor and wrapping, then scales and tints the runs. FitIn
 * remembers its last answer, because a best fit lays the text out many times.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

std::vector<TextRun> Text::Runs() const {
    TextRun base;
    base.size = fontSize;
    base.bold = bold;
    base.strikethrough = strikethrough;
    base.color = color;
    if (richText) return ParseRichText(text, base);
    std::vector<TextRun> out;
    size_t start = 0;
    // Start may equal the size, after a final '\n': the part is then empty and the loop ends.
    // "a\nb" gives the runs "a", "\n" and "b", with breaks on their own as ParseRichText makes
    // them.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!part.empty()) {
            TextRun r = base;
            r.text = std::move(part);
            out.push_back(std::move(r));
        }
        if (nl == std::string::npos) break;
        TextRun br = base;
        br.text = std::string(1, '\n');
        out.push_back(std::move(br));
        start = nl + 1;
    }
    return out;
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

TextFit Text::FitIn(Vector2 rectPixels, float scale) const {
    TextFit plain;
    plain.wrap = wrap;
    if (!resizeTextForBestFit || scale <= 0 || fontSize <= 0 || text.empty()) return plain;
    TextMeasurer& measurer = TextLayout::CurrentMeasurer();
    FitMemo& m = memo_;
    // What the fit depends on has to be compared here and stored below, or an old fit would be
    // returned. Colour and strikethrough are left out, since Lay reads neither.
    if (m.measurer == &measurer && m.text == text && m.fontSize == fontSize &&
        m.minSize == resizeTextMinSize && m.scale == scale && m.rect == rectPixels && m.bold == bold &&
        m.richText == richText && m.wrap == wrap && m.font == font)
        return m.fit;
    auto runs = Runs();
    for (auto& r : runs) r.size *= scale;
    // The smallest factor allowed: a minimum of 10 at a font size of 40 gives 0.25. The cap at 1
    // keeps a minimum above the font size from enlarging the text.
    m.fit = TextLayout::BestFit(runs, font, rectPixels, std::min(1.f, resizeTextMinSize / fontSize), wrap,
                                measurer);
    m.measurer = &measurer;
    m.text = text;
    m.fontSize = fontSize;
    m.minSize = resizeTextMinSize;
    m.scale = scale;
    m.rect = rectPixels;
    m.bold = bold;
    m.richText = richText;
    m.wrap = wrap;
    m.font = font;
    return m.fit;
}

void Text::Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const {
    if (text.empty()) return;
    Color tint = StateTint();
    // Colour tags multiply their alpha by the label's, so when this product is zero no run can
    // show.
    float overall = color.a * tint.a * alpha;
    if (overall <= 0) return;
    auto runs = Runs();
    if (runs.empty()) return;
    const TextFit fit = FitIn({rect.width, rect.height}, scale);
    // FitIn's factor comes on top of scale: size 40 at scale 2 with a fit of 0.5 is drawn at 40
    // pixels. It holds only with the wrapping found along with it, so cmd.wrap comes from the same
    // fit.
    const float factor = scale * fit.factor;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.rect = rect;
    cmd.rotation = rotation;
    cmd.color = multiply(color, tint).WithAlpha(overall);
    cmd.alignment = alignment;
    cmd.wrap = fit.wrap;
    cmd.font = font;
    for (auto& r : runs) {
        r.size *= factor;
        // The run's colour already holds the label's alpha, so only the tint and the passed alpha
        // are still to be applied.
        r.color = multiply(r.color, tint);
        r.color.a *= alpha;
    }
    cmd.runs = std::move(runs);
    list.commands.push_back(std::move(cmd));
}

}  // namespace engine
