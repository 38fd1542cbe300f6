/*
 * Turns marked-up text into styled runs in one pass from left to right. Characters gather in a
 * pending buffer, which becomes a run when the style is about to change or a line breaks, so a run
 * holds a single style. An opening tag saves the style in force on a stack before changing it, and
 * a closing tag puts that saved style back. Stripping the markup runs the same parser and joins
 * the text, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Bold, Size, Strike, Color, Break };

struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    float size = 0;
    bool percent = false;
    Color color;
};

// Needs '#' and exactly 6 or 8 digits, so the value fits the 32 bits of n. "#FF000080" gives the
// bytes 255, 0, 0 and an alpha of 128.
std::optional<Color> parseHexColor(std::string_view v) {
    if (v.empty() || v[0] != '#') return std::nullopt;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    uint32_t n = 0;
    for (char ch : v) {
        int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                : (ch >= 'a' && ch <= 'f')                    ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F')                    ? ch - 'A' + 10
                                                              : -1;
        if (d < 0) return std::nullopt;
        n = n * 16 + d;
    }
    if (v.size() == 6) return Color::FromHex(n);
    return Color::FromBytes((n >> 24) & 255, (n >> 16) & 255, (n >> 8) & 255, n & 255);
}

std::optional<float> parseNumber(std::string_view v) {
    if (v.empty() || v.size() > 12) return std::nullopt;
    // strtof reads up to a terminating zero, which a string_view doesn't promise, hence the copy.
    std::string s(v);
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // The number must take up the whole string. Written as !(f > 0), the test turns away NaN as
    // well as zero and negatives, and the upper limit keeps out infinity.
    if (end != s.c_str() + s.size() || !(f > 0) || f > 10000) return std::nullopt;
    return f;
}

// The tag spelled by body (the text between '<' and '>'), when it is one we know.
std::optional<Tag> parseTag(std::string_view body) {
    Tag t;
    t.kind = TagKind::Bold;
    if (!body.empty() && body[0] == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    auto eq = body.find('=');
    // Without an '=' eq is npos, and the name is then the whole body.
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    bool hasValue = eq != std::string_view::npos;
    if (name == "b" && !hasValue) {
        t.kind = TagKind::Bold;
    } else if (name == "s" && !hasValue) {
        t.kind = TagKind::Strike;
    } else if (name == "br" && !hasValue && !t.closing) {
        t.kind = TagKind::Break;
    } else if (name == "br/" && !hasValue && !t.closing) {
        t.kind = TagKind::Break;
    } else if (name == "size") {
        t.kind = TagKind::Size;
        // A closing tag carries no value: "</size=5>" is no tag and stays in the text as written.
        if (t.closing) return hasValue ? std::nullopt : std::optional<Tag>(t);
        if (!value.empty() && value.back() == '%') {
            t.percent = true;
            value.remove_suffix(1);
        }
        auto n = parseNumber(value);
        if (!n) return std::nullopt;
        t.size = *n;
    } else if (name == "color") {
        t.kind = TagKind::Color;
        if (t.closing) return hasValue ? std::nullopt : std::optional<Tag>(t);
        auto c = parseHexColor(value);
        if (!c) return std::nullopt;
        t.color = *c;
    } else {
        return std::nullopt;
    }
    return t;
}

struct Open {
    TagKind kind = TagKind::Bold;
    TextRun style;  // the style before this tag opened
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base) {
    std::vector<TextRun> out;
    std::vector<Open> stack;
    TextRun style = base;
    style.text.clear();
    std::string pending;

    // Ends the pending text as a run in the current style, so it must be called before style
    // changes. Text goes onto the previous run when the styles match: "a<b></b>c" gives the single
    // run "ac". A line-break run is never added to, as it has to stay exactly "\n".
    auto flush = [&]() {
        if (pending.empty()) return;
        if (!out.empty() && out.back().text != "\n" && out.back().bold == style.bold && out.back().size == style.size &&
            out.back().strikethrough == style.strikethrough && out.back().color == style.color) {
            out.back().text.append(pending);
        } else {
            TextRun r = style;
            r.text = pending;
            out.push_back(std::move(r));
        }
        pending.clear();
    };
    auto lineBreak = [&]() {
        flush();
        TextRun r = style;
        r.text = "\n";
        out.push_back(std::move(r));
    };

    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            lineBreak();
            ++i;
            continue;
        }
        // Dropped, so that "\r\n" makes one break.
        if (ch == '\r') {
            ++i;
            continue;
        }
        if (ch == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // Another '<' before the '>' means this one opens no tag. In "1 < 2 <b>x</b>" the
            // first '<' is plain text and the <b> after it is still found.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                auto tag = parseTag(text.substr(i + 1, close - i - 1));
                bool used = false;
                if (tag) {
                    if (tag->kind == TagKind::Break) {
                        lineBreak();
                        used = true;
                    } else if (!tag->closing) {
                        flush();
                        stack.push_back({tag->kind, style});
                        switch (tag->kind) {
                            case TagKind::Bold: style.bold = true; break;
                            case TagKind::Strike: style.strikethrough = true; break;
                            // The tag's alpha is multiplied by the base alpha, so text with a
                            // faded base colour stays faded inside a colour tag. An enclosing
                            // colour tag has no part in it.
                            case TagKind::Color: style.color = tag->color.WithAlpha(tag->color.a * base.color.a); break;
                            // A percentage is of the size in force here, so nested ones multiply:
                            // at a base of 40, 50% inside 50% gives 20 and then 10.
                            case TagKind::Size: style.size = tag->percent ? style.size * tag->size / 100.f : tag->size; break;
                            default: break;
                        }
                        used = true;
                    } else {
                        // Closes the innermost open tag of its kind (and whatever opened inside it).
                        for (size_t k = stack.size(); k-- > 0;) {
                            if (stack[k].kind == tag->kind) {
                                flush();
                                // The saved style also undoes the tags opened inside this one: in
                                // "<b><s>x</b>y" the y is neither bold nor struck, and a later
                                // "</s>" finds nothing to close.
                                style = stack[k].style;
                                stack.resize(k);
                                used = true;
                                break;
                            }
                        }
                    }
                }
                if (used) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the one character is taken. After a '<' that began no tag, the scan goes on right
        // behind it, so the rest of the would-be tag follows as ordinary text.
        pending.push_back(ch);
        ++i;
    }
    flush();
    return out;
}

std::string StripRichText(std::string_view text) {
    TextRun base;
    std::string out;
    for (auto& r : ParseRichText(text, base)) out += r.text;
    return out;
}

}  // namespace engine
