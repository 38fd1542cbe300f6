#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

int utf8Chars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A rough size of the runs laid out in lines (an average glyph is about 0.55 em wide), for best fit.
Vector2 estimate(const std::vector<TextRun>& runs, float factor) {
    float width = 0, line = 0, lineHeight = 0, height = 0;
    for (auto& r : runs) {
        if (r.text == "\n") {
            width = std::max(width, line);
            height += lineHeight > 0 ? lineHeight : r.size * factor * 1.2f;
            line = lineHeight = 0;
            continue;
        }
        line += utf8Chars(r.text) * r.size * factor * 0.55f;
        lineHeight = std::max(lineHeight, r.size * factor * 1.2f);
    }
    return {std::max(width, line), height + lineHeight};
}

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
        br.text = "\n";
        out.push_back(std::move(br));
        start = nl + 1;
    }
    return out;
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

void Text::Emit(DrawList& list, const Rect& rect, float rotation, float alpha, float scale) const {
    if (text.empty()) return;
    Color tint = StateTint();
    float overall = color.a * tint.a * alpha;
    if (overall <= 0) return;
    auto runs = Runs();
    if (runs.empty()) return;
    float factor = scale;
    if (resizeTextForBestFit && scale > 0 && fontSize > 0) {
        // Without wrapping, shrink until the estimate fits the rectangle.
        float minFactor = std::min(1.f, resizeTextMinSize / fontSize) * scale;
        while (factor > minFactor) {
            Vector2 e = estimate(runs, factor);
            if (e.x <= rect.width && e.y <= rect.height) break;
            factor = std::max(minFactor, factor * 0.95f);
        }
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.rect = rect;
    cmd.rotation = rotation;
    cmd.color = multiply(color, tint).WithAlpha(overall);
    cmd.alignment = alignment;
    cmd.wrap = wrap;
    cmd.font = font;
    for (auto& r : runs) {
        r.size *= factor;
        r.color = multiply(r.color, tint);
        r.color.a *= alpha;
    }
    cmd.runs = std::move(runs);
    list.commands.push_back(std::move(cmd));
}

}  // namespace engine
