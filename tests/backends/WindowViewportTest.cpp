// The window backend's screen: the whole window, of any shape, in its pixels; window points and finger
// positions converted into it with y up, through a high-density display's pixels per window unit.
#include "backends/sdl/WindowViewport.h"

#include <gtest/gtest.h>

#include "backends/sdl/SdlBackend.h"

namespace engine {
namespace {

struct ViewportCase {
    const char* name;
    int windowW, windowH, outputW, outputH;
    Vector2Int expected;
};

class WindowViewportSizes : public testing::TestWithParam<ViewportCase> {};

TEST_P(WindowViewportSizes, IsTheWholeWindowInPixels) {
    const ViewportCase& c = GetParam();
    const WindowViewport v = ComputeWindowViewport(c.windowW, c.windowH, c.outputW, c.outputH);
    EXPECT_EQ(v.Size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowViewportSizes,
    testing::Values(ViewportCase{"DefaultWindow", 540, 960, 540, 960, {540, 960}},
                    ViewportCase{"Landscape", 1280, 720, 1280, 720, {1280, 720}},
                    ViewportCase{"Tablet", 1024, 768, 1024, 768, {1024, 768}},
                    ViewportCase{"PhoneOnItsSide", 844, 390, 844, 390, {844, 390}},
                    ViewportCase{"Square", 1000, 1000, 1000, 1000, {1000, 1000}},
                    ViewportCase{"HighDensity", 640, 400, 1280, 800, {1280, 800}},
                    ViewportCase{"NoOutputSize", 777, 1001, 0, 0, {777, 1001}},
                    ViewportCase{"OnePixel", 1, 1, 1, 1, {1, 1}},
                    ViewportCase{"Empty", 0, 600, 0, 600, {0, 0}}),
    [](const testing::TestParamInfo<ViewportCase>& i) { return std::string(i.param.name); });

struct PointCase {
    const char* name;
    float wx, wy;      // window units, y down
    Vector2 expected;  // screen pixels, y up
};

class WindowViewportPoints : public testing::TestWithParam<PointCase> {};

// A landscape window of 1280 x 720 units on a display of two pixels a unit: a screen of 2560 x 1440.
TEST_P(WindowViewportPoints, WindowPointsLandOnTheScreenWithYUp) {
    const PointCase& c = GetParam();
    const WindowViewport v = ComputeWindowViewport(1280, 720, 2560, 1440);
    const Vector2 p = v.FromWindow(c.wx, c.wy);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(Landscape, WindowViewportPoints,
                         testing::Values(PointCase{"TopLeft", 0, 0, {0, 1440}},
                                         PointCase{"BottomLeft", 0, 720, {0, 0}},
                                         PointCase{"BottomRight", 1280, 720, {2560, 0}},
                                         PointCase{"Centre", 640, 360, {1280, 720}},
                                         PointCase{"LeftOfTheWindow", -10, 700, {-20, 40}}),
                         [](const testing::TestParamInfo<PointCase>& i) { return std::string(i.param.name); });

TEST(WindowViewport, NormalisedFingerPositions) {
    const WindowViewport v = ComputeWindowViewport(1024, 768, 1024, 768);
    const Vector2 centre = v.FromNormalised(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(centre.x, 512);
    EXPECT_FLOAT_EQ(centre.y, 384);
    const Vector2 corner = v.FromNormalised(1.f, 0.f);
    EXPECT_FLOAT_EQ(corner.x, 1024);
    EXPECT_FLOAT_EQ(corner.y, 768);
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
