// Anchors, pivot, size and canvas scaling: where UI rectangles land on screens of several sizes.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ShapeWatcher.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using testing::MakeCamera;
using testing::MakeCanvas;
using testing::MakeUI;

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float tol = 0.01f;
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.width, expected.width, tol) << what;
    EXPECT_NEAR(actual.height, expected.height, tol) << what;
}

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect designRect;  // in design units from the canvas's lower-left corner
};

const AnchorCase kAnchors[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}, {50, 10, 980, 80}},
    {"bottom-right, pivot at its corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {970, 10, 100, 100}},
    {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 0}, {200, 400}, {590, 660, 200, 400}},
};

// On screens of the design's shape the canvas is the design, scaled.
TEST(RectTransformTest, AnchorsAndPivotOnScreensOfTheDesignShape) {
    for (const Vector2Int screen : {Vector2Int{1080, 1920}, Vector2Int{540, 960}}) {
        const float scale = screen.x / 1080.f;
        HarnessOptions options;
        options.screen = screen;
        Harness h(options);
        std::vector<RectTransform*> rects;
        h.BuildScene([&](Scene&) {
            Canvas* canvas = MakeCanvas();
            for (const auto& a : kAnchors) {
                auto* rt = MakeUI(a.name, canvas->gameObject, {}, {});
                rt->anchorMin = a.anchorMin;
                rt->anchorMax = a.anchorMax;
                rt->pivot = a.pivot;
                rt->anchoredPosition = a.anchoredPosition;
                rt->sizeDelta = a.sizeDelta;
                rects.push_back(rt);
            }
        });
        auto* canvas = h.FindComponent<Canvas>("Canvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-5f);
        ExpectRect(canvas->ScreenRect(), {0, 0, 1080 * scale, 1920 * scale}, "canvas");
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect& d = kAnchors[i].designRect;
            Rect expected{d.x * scale, d.y * scale, d.width * scale, d.height * scale};
            ExpectRect(rects[i]->GetScreenRect(), expected,
                       std::string(kAnchors[i].name) + " on " + std::to_string(screen.x) + "x" +
                           std::to_string(screen.y));
        }
    }
}

// On screens of other shapes the canvas fills the screen: the design (turned on a landscape screen) fits
// and one axis grows, so edge-anchored objects reach the screen's edges and no band is left.
TEST(RectTransformTest, CanvasFillsScreensOfEveryShape) {
    struct Case {
        Vector2Int screen;
        float scale;
        Vector2 units;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.f, {1920, 1080}},                       // landscape: the design turned
        {{1280, 720}, 720 / 1080.f, {1920, 1080}},
        {{1024, 768}, 1024 / 1920.f, {1920, 1440}},              // 4 : 3 landscape: taller than the turned design
        {{844, 390}, 390 / 1080.f, {844 * 1080 / 390.f, 1080}},  // phone on its side: wider
        {{768, 1024}, 1024 / 1920.f, {1440, 1920}},              // tablet upright: wider than the design
        {{1440, 2960}, 1440 / 1080.f, {1080, 2960 * 1080 / 1440.f}},  // tall phone: taller
    };
    for (const Case& c : cases) {
        const std::string on = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        HarnessOptions options;
        options.screen = c.screen;
        Harness h(options);
        RectTransform* stretched = nullptr;
        RectTransform* corner = nullptr;
        h.BuildScene([&](Scene&) {
            Canvas* canvas = MakeCanvas();
            stretched = MakeUI("stretched", canvas->gameObject, {}, {});
            stretched->anchorMin = {0, 0};
            stretched->anchorMax = {1, 1};
            stretched->sizeDelta = {-40, -40};
            corner = MakeUI("corner", canvas->gameObject, {}, {});
            corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
            corner->anchoredPosition = {-10, -10};
            corner->sizeDelta = {100, 100};
        });
        auto* canvas = h.FindComponent<Canvas>("Canvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << on;
        EXPECT_NEAR(canvas->Size().x, c.units.x, 0.05f) << on;
        EXPECT_NEAR(canvas->Size().y, c.units.y, 0.05f) << on;
        ExpectRect(canvas->ScreenRect(), {0, 0, float(c.screen.x), float(c.screen.y)}, "canvas on " + on);
        ExpectRect(stretched->GetScreenRect(),
                   {20 * c.scale, 20 * c.scale, c.screen.x - 40 * c.scale, c.screen.y - 40 * c.scale},
                   "stretched on " + on);
        ExpectRect(corner->GetScreenRect(),
                   {c.screen.x - 110 * c.scale, c.screen.y - 110 * c.scale, 100 * c.scale, 100 * c.scale},
                   "corner on " + on);
    }
}

TEST(RectTransformTest, ACanvasThatDoesNotTurnKeepsItsReferenceOnALandscapeScreen) {
    const Vector2 units = Canvas::SizeFor({1080, 1920}, {1280, 720}, false);
    EXPECT_NEAR(units.y, 1920, 0.01f);
    EXPECT_NEAR(units.x, 1920 * 1280 / 720.f, 0.05f);
}

// A screen turned while it is open: the canvas takes the new shape at once, and the watcher tells the
// screen once per change, with the new size.
TEST(RectTransformTest, AChangeOfShapeResizesTheCanvasAndIsToldOnce) {
    Harness h;
    std::vector<Vector2Int> told;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        auto* watcher = canvas->gameObject->AddComponent<ShapeWatcher>();
        watcher->onShapeChanged = [&](Vector2Int s) { told.push_back(s); };
    });
    auto* canvas = h.FindComponent<Canvas>("Canvas");
    ASSERT_NE(canvas, nullptr);
    h.Step(3);
    EXPECT_TRUE(told.empty());
    h.Backend().SetScreenSize({1920, 1080});
    h.Step(3);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].x, 1920);
    EXPECT_EQ(told[0].y, 1080);
    ExpectRect(canvas->ScreenRect(), {0, 0, 1920, 1080}, "turned canvas");
    h.Backend().SetScreenSize({1080, 1920});
    h.Step(2);
    EXPECT_EQ(told.size(), 2u);
    ExpectRect(canvas->ScreenRect(), {0, 0, 1080, 1920}, "upright again");
}

TEST(RectTransformTest, ChildrenNestInTheirParentsRectangle) {
    Harness h;
    RectTransform *panel = nullptr, *child = nullptr;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        panel = MakeUI("Panel", canvas->gameObject, {0, -200}, {600, 400});
        child = MakeUI("Child", panel->gameObject, {}, {});
        child->anchorMin = {0.5f, 0};
        child->anchorMax = {1, 1};
        child->sizeDelta = {-20, -20};
    });
    // Panel: centred 200 below the middle: x 240..840, y 560..960. Child: its right half, 10 in from each side.
    ExpectRect(child->GetScreenRect(), {540 + 10, 560 + 10, 300 - 20, 400 - 20}, "child");
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->sizeDelta.x, -200);
    ExpectRect(child->GetScreenRect(), {690 - 50, 570, 100, 380}, "after SetSizeWithCurrentAnchors");
    // The panel grows: the stretched child follows.
    panel->sizeDelta = {800, 400};
    EXPECT_NEAR(child->GetScreenRect().width, 400 - 200, 0.01f);
}

TEST(RectTransformTest, TransformFollowsTheLayoutAndMovesIt) {
    Harness h;
    RectTransform* rt = nullptr;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        rt = MakeUI("Box", canvas->gameObject, {100, 50}, {80, 80});
    });
    h.Step();
    // On a screen-space canvas a UI object's world position is its pivot in screen pixels.
    EXPECT_NEAR(rt->transform->Position().x, 640, 0.01f);
    EXPECT_NEAR(rt->transform->Position().y, 1010, 0.01f);
    // Moving the Transform moves the anchored position with it.
    rt->transform->SetPosition({300, 400, 0});
    rt->ForceUpdate();
    EXPECT_NEAR(rt->anchoredPosition.x, 300 - 540, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition.y, 400 - 960, 0.01f);
    // And the anchored position moves the Transform.
    rt->anchoredPosition = {0, 0};
    h.Step();
    EXPECT_NEAR(rt->transform->Position().x, 540, 0.01f);
    EXPECT_NEAR(rt->transform->Position().y, 960, 0.01f);
}

TEST(RectTransformTest, WorldSpaceCanvasIsSeenThroughTheMainCamera) {
    Harness h;
    RectTransform* tile = nullptr;
    h.BuildScene([&](Scene&) {
        MakeCamera(5);  // 1920 px show 10 units: 192 px a unit, the origin at the screen's centre
        Canvas* board = MakeCanvas("Board", 0, RenderMode::WorldSpace);
        board->transform->localPosition = {1, 2, 0};
        board->transform->localScale = {0.01f, 0.01f, 1};
        board->GetRectTransform()->sizeDelta = {200, 200};
        tile = MakeUI("Tile", board->gameObject, {50, 50}, {100, 100});
    });
    // Board: world (0,1)..(2,3); the tile is its upper-right quarter, world (1,2)..(2,3).
    ExpectRect(tile->GetWorldRect(), {1, 2, 1, 1}, "world");
    ExpectRect(tile->GetScreenRect(), {540 + 192, 960 + 2 * 192, 192, 192}, "screen");
    EXPECT_NEAR(tile->transform->Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(tile->transform->Position().y, 2.5f, 1e-4f);
    EXPECT_TRUE(tile->ContainsScreenPoint({540 + 200, 960 + 400}));
    EXPECT_FALSE(tile->ContainsScreenPoint({540 + 100, 960 + 400}));
}

TEST(RectTransformTest, LayoutGroupsPlaceTheirActiveChildren) {
    struct Case {
        const char* name;
        bool vertical;
        TextAnchor alignment;
        bool controlMain, expandMain;
        std::vector<float> expectedStarts;  // left edges (row) or top edges (column), from the group's edge
        float expectedSize;                 // of each child along the main axis
    };
    const Case cases[] = {
        {"row, centred", false, TextAnchor::MiddleCenter, false, false, {90, 200, 310}, 100},
        {"row, left", false, TextAnchor::MiddleLeft, false, false, {0, 110, 220}, 100},
        {"row, right", false, TextAnchor::MiddleRight, false, false, {180, 290, 400}, 100},
        {"row, sizes controlled and expanded", false, TextAnchor::UpperLeft, true, true, {0, 170, 340}, 160},
        {"column, top", true, TextAnchor::UpperCenter, false, false, {0, 110, 220}, 100},
    };
    for (const auto& c : cases) {
        Harness h;
        RectTransform* group = nullptr;
        std::vector<RectTransform*> kids;
        h.BuildScene([&](Scene&) {
            Canvas* canvas = MakeCanvas();
            group = MakeUI("Group", canvas->gameObject, {}, {500, 500});
            HorizontalLayoutGroup* g = c.vertical ? group->gameObject->AddComponent<VerticalLayoutGroup>()
                                                  : group->gameObject->AddComponent<HorizontalLayoutGroup>();
            g->spacing = 10;
            g->childAlignment = c.alignment;
            (c.vertical ? g->childControlHeight : g->childControlWidth) = c.controlMain;
            (c.vertical ? g->childForceExpandHeight : g->childForceExpandWidth) = c.expandMain;
            for (int i = 0; i < 3; ++i) kids.push_back(MakeUI("Kid" + std::to_string(i), group->gameObject, {}, {100, 100}));
            // An inactive child takes no place.
            MakeUI("Hidden", group->gameObject, {}, {100, 100})->gameObject->SetActive(false);
        });
        h.Step();
        Rect g = group->GetScreenRect();
        for (size_t i = 0; i < kids.size(); ++i) {
            Rect r = kids[i]->GetScreenRect();
            float start = c.vertical ? g.yMax() - r.yMax() : r.x - g.x;
            EXPECT_NEAR(start, c.expectedStarts[i], 0.01f) << c.name << " child " << i;
            EXPECT_NEAR(c.vertical ? r.height : r.width, c.expectedSize, 0.01f) << c.name << " child " << i;
        }
    }
}

}  // namespace
}  // namespace engine
