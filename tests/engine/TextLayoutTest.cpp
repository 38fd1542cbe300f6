// Laying text out in lines and fitting labels to their boxes, with a font of fixed-width letters: wrapping
// at blanks, breaking a word wider than a line between its letters, and the order of best fit (smaller on
// its own line first, wrapped only when even the smallest size does not fit, never below the smallest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Every letter half a pixel size wide, a space a quarter; capitals reach 0.8 of the size above the
// baseline, descenders 0.2 below, lines 1.5 apart.
class FixedFont : public TextMeasurer {
public:
    bool Metrics(FontFace, bool, int px, FontMetrics& out) override {
        out.ascent = px * 1.1f;
        out.lineSkip = px * 1.5f;
        out.spaceWidth = px * 0.25f;
        out.inkTop = px * 0.8f;
        out.inkBottom = px * 0.2f;
        return true;
    }
    float Width(FontFace, bool, int px, std::string_view word) override { return word.size() * px * 0.5f; }
};

std::vector<TextRun> Runs(const std::string& text, float size = 20) {
    TextRun r;
    r.text = text;
    r.size = size;
    return {r};
}

std::vector<std::string> Lines(const TextLayoutResult& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) {
        std::string s;
        for (const auto& p : line.pieces) s += (s.empty() ? "" : "|") + p.text;
        out.push_back(s);
    }
    return out;
}

struct LayCase {
    const char* name;
    std::string text;
    float width;
    bool wrap;
    std::vector<std::string> lines;  // pieces of each line joined by '|'
    bool brokeWord;
};

class Lay : public ::testing::TestWithParam<LayCase> {};

TEST_P(Lay, PutsTheWordsOnLines) {
    const LayCase& c = GetParam();
    FixedFont font;
    const TextLayoutResult layout = TextLayout::Lay(Runs(c.text), FontFace::Letters, c.width, c.wrap, font);
    EXPECT_EQ(Lines(layout), c.lines);
    EXPECT_EQ(layout.brokeWord, c.brokeWord);
    if (c.wrap && c.width >= 10)  // wider than a letter
        for (const auto& line : layout.lines) EXPECT_LE(line.width, c.width + 0.5f) << c.text;
}

// Letters are 10 px wide at 20 px, a space 5.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, Lay,
    ::testing::Values(LayCase{"OneLine", "CAT DOG", 100, true, {"CAT|DOG"}, false},
                      LayCase{"WrapsAtTheBlank", "CAT DOG", 50, true, {"CAT", "DOG"}, false},
                      LayCase{"NoWrapOverflows", "CAT DOG", 50, false, {"CAT|DOG"}, false},
                      LayCase{"BreakBetweenLetters", "KANGAROO", 45, true, {"KANG", "AROO"}, true},
                      LayCase{"BlankBeforeBreaking", "OWL KANGAROO", 45, true, {"OWL", "KANG", "AROO"}, true},
                      LayCase{"LineBreaksKept", "A\nB", 100, true, {"A", "B"}, false},
                      LayCase{"OneLetterWhenNothingFits", "WW", 4, true, {"W", "W"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, AlignsTheLettersNotTheLineBoxes) {
    FixedFont font;
    const TextLayoutResult one = TextLayout::Lay(Runs("CAT", 20), FontFace::Letters, 100, true, font);
    // From the top of the line to the top of the capitals, and down to the descenders.
    EXPECT_FLOAT_EQ(one.inkTop, 22 - 16);
    EXPECT_FLOAT_EQ(one.inkHeight, 16 + 4);
    // Centred in a box of 40: the letters' span (20) has 10 above and below it.
    EXPECT_FLOAT_EQ(one.TopIn(0, 40, 1) + one.inkTop, 10);
    EXPECT_FLOAT_EQ(one.TopIn(0, 40, 0) + one.inkTop, 0);
    EXPECT_FLOAT_EQ(one.TopIn(0, 40, 2) + one.inkTop + one.inkHeight, 40);
    const TextLayoutResult two = TextLayout::Lay(Runs("CAT\nDOG", 20), FontFace::Letters, 100, true, font);
    EXPECT_FLOAT_EQ(two.inkHeight, 30 + 16 + 4);
}

struct FitCase {
    const char* name;
    std::string text;
    Vector2 box;
    float minFactor;
    bool wrap;
    float factor;  // expected
    bool wrapped;
    bool fits;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, ShrinksThenWraps) {
    const FitCase& c = GetParam();
    FixedFont font;
    const auto runs = Runs(c.text, 40);
    const TextFit fit = TextLayout::BestFit(runs, FontFace::Letters, c.box, c.minFactor, c.wrap, font);
    EXPECT_NEAR(fit.factor, c.factor, 0.013f);
    EXPECT_EQ(fit.wrap, c.wrapped);
    EXPECT_EQ(fit.fits, c.fits);
    EXPECT_GE(fit.factor, c.minFactor - 1e-4f);
    if (c.fits) {
        auto scaled = runs;
        for (auto& r : scaled) r.size *= fit.factor;
        EXPECT_TRUE(TextLayout::Lay(scaled, FontFace::Letters, c.box.x, fit.wrap, font).Fits(c.box));
    }
}

// At 40 px a letter is 20 wide and a line's letters 40 high.
INSTANTIATE_TEST_SUITE_P(
    TextLayout, Fit,
    ::testing::Values(
        FitCase{"FitsAsItIs", "MOUNTAIN", {200, 60}, 0.5f, false, 1, false, true},
        // 8 letters in 120: 15 a letter, 30 px.
        FitCase{"ShrinksOnItsLine", "MOUNTAIN", {120, 60}, 0.5f, false, 0.75f, false, true},
        // At the smallest size (20 px: 80 wide) it does not fit 60; wrapped in two lines of four it fits
        // at 30 px (60 wide, 30 + 45 high in 80).
        FitCase{"WrapsBelowTheSmallest", "MOUNTAIN", {60, 80}, 0.5f, false, 0.75f, true, true},
        FitCase{"WrapsAWrappingLabelFirst", "OWL CAT", {80, 200}, 0.5f, true, 1, true, true},
        FitCase{"NeverSmallerThanTheSmallest", "MOUNTAIN", {20, 20}, 0.5f, false, 0.5f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
