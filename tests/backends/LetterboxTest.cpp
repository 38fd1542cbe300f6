// The letterbox of the window backend: the design's portrait screen fitted and centred in windows of
// every shape, and window points converted into it with y up.
#include "backends/sdl/Letterbox.h"

#include <gtest/gtest.h>

#include "backends/sdl/SdlBackend.h"

namespace engine {
namespace {

// The tests feed window sizes to ComputeLetterbox, then send window points through the box it
// returns. A box holds whole pixels measured from the window's top left, while converted points
// count from the viewport's bottom left, so a conversion subtracts the bar and flips y. Most cases
// are value-parameterised: a struct holds one input with its expected result, and an INSTANTIATE
// list supplies the rows. The last group checks, in the same table style, which links
// IsOpenableUrl accepts.
struct BoxCase {
    const char* name;
    int windowW, windowH;
    Letterbox expected;  // x, y, width, height
};

class LetterboxSizes : public testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxSizes, FitsAndCentresTheDesignAspect) {
    const BoxCase& c = GetParam();
    Letterbox box = ComputeLetterbox(c.windowW, c.windowH);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
    // Whatever the window, the viewport stays inside it and touches two opposite sides.
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, c.windowW);
    EXPECT_LE(box.y + box.height, c.windowH);
    // Exact equality holds despite rounding because the limiting side is taken over whole and only
    // the other side is computed.
    EXPECT_TRUE(box.width == c.windowW || box.height == c.windowH);
}

// The computed side rounds to the nearest pixel and the bar rounds down. Square: 1000 * 9 / 16 =
// 562.5 gives 563, and (1000 - 563) / 2 = 218.5 gives 218. Sliver is limited by its width: 3 * 16
// / 9 = 5.33 gives 5, and (1000 - 5) / 2 = 497.5 gives 497. The lambda turns each row's name into
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxSizes,
    testing::Values(BoxCase{"DefaultWindow", 540, 960, {0, 0, 540, 960}},
                    BoxCase{"DesignSize", 1080, 1920, {0, 0, 1080, 1920}},
                    BoxCase{"Landscape", 1280, 1024, {352, 0, 576, 1024}},
                    BoxCase{"WideScreen", 1920, 1080, {656, 0, 608, 1080}},
                    BoxCase{"Square", 1000, 1000, {218, 0, 563, 1000}},
                    BoxCase{"TallPortrait", 500, 1200, {0, 155, 500, 889}},
                    BoxCase{"OddSizes", 777, 1001, {107, 0, 563, 1001}},
                    BoxCase{"OnePixel", 1, 1, {0, 0, 1, 1}},
                    BoxCase{"Sliver", 3, 1000, {0, 497, 3, 5}}),
    [](const testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

// One zero side is enough to empty the box: the height comes out 0 too, not 600.
TEST(Letterbox, EmptyWindowGivesEmptyViewport) {
    Letterbox box = ComputeLetterbox(0, 600);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
}

struct PointCase {
    const char* name;
    float wx, wy;      // window pixels, y down
    Vector2 expected;  // viewport pixels, y up
};

class LetterboxPoints : public testing::TestWithParam<PointCase> {};

// A landscape window of 1280 x 1024: a viewport of 576 x 1024 starting 352 pixels from the left.
TEST_P(LetterboxPoints, WindowPointsLandInTheViewportWithYUp) {
    const PointCase& c = GetParam();
    Letterbox box = ComputeLetterbox(1280, 1024);
    // x loses the left bar and y is measured up from the viewport's bottom edge: (640, 512)
    // becomes 640 - 352 = 288 and 1024 - 512 = 512.
    Vector2 p = box.WindowToViewport(c.wx, c.wy);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
}

// Points in the bars are not clamped: (100, 24) gives x = 100 - 352 = -252, and (1200, 1000) gives
// 848, beyond the width of 576. Callers can therefore get positions outside the viewport.
INSTANTIATE_TEST_SUITE_P(Landscape, LetterboxPoints,
                         testing::Values(PointCase{"TopLeftOfViewport", 352, 0, {0, 1024}},
                                         PointCase{"BottomLeftOfViewport", 352, 1024, {0, 0}},
                                         PointCase{"BottomRightOfViewport", 928, 1024, {576, 0}},
                                         PointCase{"Centre", 640, 512, {288, 512}},
                                         PointCase{"InTheLeftBar", 100, 24, {-252, 1000}},
                                         PointCase{"InTheRightBar", 1200, 1000, {848, 24}}),
                         [](const testing::TestParamInfo<PointCase>& i) { return std::string(i.param.name); });

TEST(Letterbox, PortraitBarsShiftYOnly) {
    // 500 x 1200: a viewport of 500 x 889, 155 pixels from the top.
    Letterbox box = ComputeLetterbox(500, 1200);
    // The bottom edge lies at 155 + 889 = 1044, so window y 155 becomes 1044 - 155 = 889, while x
    // passes through because there is no side bar.
    Vector2 top = box.WindowToViewport(10, 155);
    EXPECT_FLOAT_EQ(top.x, 10);
    EXPECT_FLOAT_EQ(top.y, 889);
    Vector2 bottom = box.WindowToViewport(499, 155 + 889);
    EXPECT_FLOAT_EQ(bottom.x, 499);
    EXPECT_FLOAT_EQ(bottom.y, 0);
}

TEST(Letterbox, NormalisedFingerPositions) {
    Letterbox box = ComputeLetterbox(1280, 1024);
    // The fractions are of the whole window, bars included, so the window size is passed as well:
    // 0.5 * 1280 - 352 = 288.
    Vector2 centre = box.NormalisedToViewport(0.5f, 0.5f, 1280, 1024);
    EXPECT_FLOAT_EQ(centre.x, 288);
    EXPECT_FLOAT_EQ(centre.y, 512);
    Vector2 corner = box.NormalisedToViewport(352.f / 1280, 1.f, 1280, 1024);
    // 352 / 1280 times 1280 may miss 352 slightly in float, and near zero a relative comparison
    // would be too strict, hence the absolute tolerance.
    EXPECT_NEAR(corner.x, 0, 1e-3);
    EXPECT_NEAR(corner.y, 0, 1e-3);
}

struct UrlCase {
    const char* url;
    bool openable;
};

class OpenableUrls : public testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrls, OnlyWebAndMailLinksAreOpened) {
    EXPECT_EQ(IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Links, OpenableUrls,
                         testing::Values(UrlCase{"https://example.org/apps", true},
                                         UrlCase{"http://example.org", true},
                                         UrlCase{"HTTPS://EXAMPLE.ORG", true},
                                         UrlCase{"mailto:help@example.org?subject=Hi", true},
                                         UrlCase{"file:///etc/passwd", false},
                                         UrlCase{"javascript:alert(1)", false},
                                         UrlCase{"/usr/bin/xterm", false},
                                         UrlCase{"ftp://example.org", false},
                                         UrlCase{"https://", false},
                                         UrlCase{"https://example.org/a b", false},
                                         UrlCase{"https://example.org/\n--help", false},
                                         UrlCase{"", false}));

}  // namespace
}  // namespace engine
