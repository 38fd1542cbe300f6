// The safe area: a panel fitted to the platform's safe area (a notch-like inset here), fitted again when
// the safe area or the orientation changes, and left alone while the canvas has no size.
#include <gtest/gtest.h>

#include <cmath>

#include "RoadTestSupport.h"
#include "appflow/SafeAreaSetter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace {

using engine::Rect;
using engine::Vector2;

class SafePanel : public ::testing::Test {
protected:
    void Build() {
        h.BuildScene([&](engine::Scene&) {
            engine::GameObject* canvas = engine::UiBuilder::Create("Canvas", nullptr);
            canvas->AddComponent<engine::Canvas>();
            engine::GameObject* panel = engine::UiBuilder::CreateStretched("Panel", canvas);
            engine::UiBuilder::AddImage(panel, "", engine::Color::White(), 0, true);
            setter = panel->AddComponent<SafeAreaSetter>();
            rect = panel->GetComponent<engine::RectTransform>();
        });
        h.Step();
    }
    void ExpectAnchors(Vector2 min, Vector2 max) {
        EXPECT_NEAR(rect->anchorMin.x, min.x, 1e-5);
        EXPECT_NEAR(rect->anchorMin.y, min.y, 1e-5);
        EXPECT_NEAR(rect->anchorMax.x, max.x, 1e-5);
        EXPECT_NEAR(rect->anchorMax.y, max.y, 1e-5);
    }
    engine::Harness h;
    SafeAreaSetter* setter = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(SafePanel, AScreenWithoutUnsafeBordersGivesTheWholeCanvas) {
    Build();
    ExpectAnchors({0, 0}, {1, 1});
    EXPECT_FALSE(rect->GetComponent<engine::Image>()->raycastTarget) << "the panel swallows no taps";
}

TEST_F(SafePanel, ANotchAndASystemBarAreKeptClearOf) {
    // 80 pixels of notch at the top, 60 of system bar at the bottom, rounded corners 20 at the sides.
    h.Backend().SetSafeArea(Rect{20, 60, 1040, 1920 - 60 - 80});
    Build();
    ExpectAnchors({20.f / 1080, 60.f / 1920}, {1060.f / 1080, 1840.f / 1920});
    const Rect onScreen = rect->GetScreenRect();
    EXPECT_NEAR(onScreen.yMax(), 1840, 0.5f);
    EXPECT_NEAR(onScreen.yMin(), 60, 0.5f);
}

TEST_F(SafePanel, AChangeOfSafeAreaOrOrientationIsAppliedInTheNextFrame) {
    Build();
    h.Backend().SetSafeArea(Rect{0, 0, 1080, 1840});
    h.Step();
    ExpectAnchors({0, 0}, {1, 1840.f / 1920});
    // Turned: a landscape screen of the same pixels, the notch now at the left.
    h.Backend().SetScreenSize({1920, 1080});
    h.Backend().SetSafeArea(Rect{80, 0, 1840, 1080});
    h.Step();
    // The portrait canvas (607.5 x 1080) sits in the middle of the landscape screen, inside the safe area.
    ExpectAnchors({0, 0}, {1, 1});
}

TEST_F(SafePanel, ACanvasOfNoSizeLeavesThePanelAloneUntilItHasOne) {
    h.Backend().SetSafeArea(Rect{0, 0, 1080, 1840});
    Build();
    h.Backend().SetScreenSize({0, 0});
    h.Backend().SetSafeArea(Rect{0, 0, 0, 0});
    h.Step(2);
    EXPECT_TRUE(std::isfinite(rect->anchorMin.x) && std::isfinite(rect->anchorMin.y));
    EXPECT_TRUE(std::isfinite(rect->anchorMax.x) && std::isfinite(rect->anchorMax.y));
    ExpectAnchors({0, 0}, {1, 1840.f / 1920});
    h.Backend().SetScreenSize({1080, 1920});
    h.Backend().SetSafeArea(Rect{0, 100, 1080, 1820});
    h.Step();
    ExpectAnchors({0, 100.f / 1920}, {1, 1});
}

TEST(SafeAreaRoad, EveryScreensHeaderAndCornerButtonsStayClearOfANotch) {
    road_test::Game game;
    game.h.Backend().SetSafeArea(Rect{0, 0, 1080, 1920 - 90});
    for (const char* scene : {"HomeScene", "categorySelectionCanvas", "KidsCategory", "Credits"}) {
        SCOPED_TRACE(scene);
        game.Open(scene);
        game.h.Step();
        for (const char* name : {"Header", "BackButton"}) {
            engine::GameObject* g = game.h.Find(name);
            if (!g || !g->ActiveInHierarchy()) continue;
            EXPECT_LE(g->GetComponent<engine::RectTransform>()->GetScreenRect().yMax(), 1830.5f) << name;
        }
    }
}

}  // namespace
