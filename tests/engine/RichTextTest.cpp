// The rich-text markup labels use: bold, relative and absolute sizes, line breaks, nesting, and text that
// only looks like markup.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

struct Run {
    std::string text;
    float size;
    bool bold;
    bool operator==(const Run&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Run& r) {
    return os << "{\"" << r.text << "\", " << r.size << (r.bold ? ", bold}" : "}");
}

std::vector<Run> Parse(const std::string& text) {
    TextRun base;
    base.size = 40;
    std::vector<Run> out;
    for (auto& r : ParseRichText(text, base)) out.push_back({r.text, r.size, r.bold});
    return out;
}

struct Case {
    const char* markup;
    std::vector<Run> runs;
};

TEST(RichTextTest, ParsesTheTagsTheGameUses) {
    const Case cases[] = {
        {"plain", {{"plain", 40, false}}},
        {"a <b>bold</b> word", {{"a ", 40, false}, {"bold", 40, true}, {" word", 40, false}}},
        {"<size=50%>small</size> big", {{"small", 20, false}, {" big", 40, false}}},
        {"<size=30>thirty</size>", {{"thirty", 30, false}}},
        {"one<br>two", {{"one", 40, false}, {"\n", 40, false}, {"two", 40, false}}},
        {"line\nnext", {{"line", 40, false}, {"\n", 40, false}, {"next", 40, false}}},
        // Nesting: sizes compound, bold carries into the inner tag and ends with its own.
        {"<b>A<size=50%>B<size=50%>C</size>D</size>E</b>F",
         {{"A", 40, true}, {"B", 20, true}, {"C", 10, true}, {"D", 20, true}, {"E", 40, true}, {"F", 40, false}}},
        {"<size=150%><b>Well</b> done</size>", {{"Well", 60, true}, {" done", 60, false}}},
        // Not markup: kept as typed.
        {"<i>x</i>", {{"<i>x</i>", 40, false}}},
        {"3 < 4 > 2", {{"3 < 4 > 2", 40, false}}},
        {"</b>stray", {{"</b>stray", 40, false}}},
        {"<size=abc>x</size>", {{"<size=abc>x</size>", 40, false}}},
        {"<size=-5>x", {{"<size=-5>x", 40, false}}},
        {"<b>open to the end", {{"open to the end", 40, true}}},
        {"a<b></b>b", {{"ab", 40, false}}},
        {"<<b>x</b>", {{"<", 40, false}, {"x", 40, true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.markup), c.runs) << c.markup;
}

TEST(RichTextTest, StrikethroughAndColourTags) {
    TextRun base;
    base.color = Color::Black();
    auto runs = ParseRichText("<s>CAT</s> <color=#FF0000>dog</color>", base);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].strikethrough);
    EXPECT_FALSE(runs[1].strikethrough);
    EXPECT_EQ(runs[2].color, Color::FromHex(0xFF0000));
    EXPECT_EQ(runs[1].color, Color::Black());
    EXPECT_EQ(StripRichText("<b>Good</b><br>job <i>!</i>"), "Good\njob <i>!</i>");
}

TEST(RichTextTest, TextComponentAppliesItsOwnStyleUnderTheMarkup) {
    Text t;
    t.text = "<b>A</b>B";
    t.fontSize = 80;
    t.strikethrough = true;
    auto runs = t.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].size, 80);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[0].strikethrough && runs[1].strikethrough);
    t.richText = false;
    ASSERT_EQ(t.Runs().size(), 1u);
    EXPECT_EQ(t.Runs()[0].text, "<b>A</b>B");
}

}  // namespace
}  // namespace engine
