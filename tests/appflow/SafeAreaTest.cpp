// The safe area: a panel fitted to the platform's safe area (a notch-like inset here), fitted again when
// the safe area or the orientation changes, and left alone while the canvas has no size.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "RoadTestSupport.h"
#include "appflow/RoadKit.h"
#include "appflow/SafeAreaSetter.h"
#include "engine/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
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
    // The canvas turns with the screen and fills it, so the notch's band at the left is kept clear.
    ExpectAnchors({80.f / 1920, 0}, {1, 1});
}

// A window resized without turning, its unsafe border the same in pixels: the panel is fitted again, to
// the same border in the larger canvas.
TEST_F(SafePanel, AResizeThatKeepsTheOrientationIsAppliedInTheNextFrame) {
    h.Backend().SetSafeArea(Rect{0, 0, 1080, 1840});
    Build();
    ExpectAnchors({0, 0}, {1, 1840.f / 1920});
    h.Backend().SetScreenSize({1080, 2000});
    h.Step();
    ExpectAnchors({0, 0}, {1, 1840.f / 2000});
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

// The unsafe borders measured in from the screen's own edges, in the units of the canvas that fills the
// screen: on a wide or a tall screen they are not lost in bands beside a centred design.
TEST(DesignSafeInsets, MeasureTheBordersFromTheScreensEdgesInCanvasUnits) {
    struct Case {
        const char* name;
        engine::Vector2Int screen;
        Rect safe;  // pixels
        bool turns;
        road::SafeInsets expected;  // left, bottom, right, top
    };
    const Case cases[] = {
        {"PhoneWithoutBorders", {844, 390}, {0, 0, 844, 390}, true, {0, 0, 0, 0}},
        {"DesignSize", {1080, 1920}, {0, 160, 1080, 1670}, true, {0, 160, 0, 90}},
        {"HalfTheDesign", {540, 960}, {0, 80, 540, 835}, true, {0, 160, 0, 90}},
        // 2/3 of a pixel a unit: a notch of 40 pixels at the left, a bar of 20 at the bottom.
        {"WideWindow", {1280, 720}, {40, 20, 1200, 680}, true, {60, 30, 60, 30}},
        // The turned design of 1920 x 1080 on 1024 x 768 pixels: 8/15 of a pixel a unit.
        {"TabletOnItsSide", {1024, 768}, {0, 40, 1024, 728}, true, {0, 75, 0, 0}},
        // 390 / 1080 of a pixel a unit: the notch and the bar of a tall phone.
        {"TallPhone", {390, 844}, {0, 34, 390, 763}, true, {0, 34 * 1080.f / 390, 0, 47 * 1080.f / 390}},
        // A reference that does not turn: 1080 x 1920 on a wide screen, 0.375 of a pixel a unit.
        {"WideUnturned", {1280, 720}, {40, 0, 1240, 720}, false, {40 / 0.375f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HarnessOptions options;
        options.screen = c.screen;
        engine::Harness h(options);
        h.Backend().SetSafeArea(c.safe);
        const road::SafeInsets in = road::DesignSafeInsets({1080, 1920}, c.turns);
        EXPECT_NEAR(in.left, c.expected.left, 0.01f);
        EXPECT_NEAR(in.bottom, c.expected.bottom, 0.01f);
        EXPECT_NEAR(in.right, c.expected.right, 0.01f);
        EXPECT_NEAR(in.top, c.expected.top, 0.01f);
    }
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

// Where a screen's objects are on the screen: the named ones, and the board's tiles through the camera.
struct ScreenPlaces {
    std::vector<std::optional<Rect>> named;
    std::vector<Rect> tiles;
};

ScreenPlaces PlacesOn(road_test::Game& game, const std::vector<std::string>& names) {
    ScreenPlaces out;
    for (const std::string& name : names) {
        engine::GameObject* g = game.h.Find(name);
        if (g && g->ActiveInHierarchy())
            out.named.push_back(g->GetComponent<engine::RectTransform>()->GetScreenRect());
        else
            out.named.push_back(std::nullopt);
    }
    engine::Camera* cam = engine::Camera::Main();
    for (auto* c : engine::Engine::Get().FindObjectsOfType<engine::BoxCollider2D>()) {
        if (!cam || !c->IsActiveAndEnabled() || c->gameObject->tag != "block") continue;
        const Rect b = c->Bounds();
        const engine::Vector3 lo = cam->WorldToScreenPoint({b.x, b.y, 0});
        const engine::Vector3 hi = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
        out.tiles.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return out;
}

// A home bar of 160 pixels at the bottom (and a notch of 90 at the top): what stands along the bottom
// edge of each screen rises by the bar's height, clear of it; the board's tiles shrink into the room
// left between the word list and the header. Without unsafe borders nothing moves.
TEST(SafeAreaRoad, EveryScreensBottomButtonsAndListStandClearOfAHomeBar) {
    constexpr float kBar = 160, kNotch = 90;
    struct Case {
        const char* scene;
        std::vector<std::string> bottom;  // along the bottom edge
        bool board;
        // Whether the first of them stands on the bottom edge (and rises by the bar's height).
        bool onEdge = true;
    };
    const Case cases[] = {
        {"Kids", {"WordList"}, true},
        {"BigKids", {"WordList"}, true},
        {"ImageClueEasy", {"WordList"}, true},
        {"ZigZag", {"WordList"}, true},
        {"GeneratorGamePlay", {"WordList"}, true},
        {"GeneratorEasy", {"SubmitButton"}, false},
        // Nine fields of a finger's size leave no room for the submit button at the bottom: it is in the
        // header's row, and the last field is the lowest thing on the screen.
        {"GeneratorHard", {"WordField9"}, false, false},
        {"HomeScene", {"StickerBookButton"}, false},
        {"KidsDifficultyLevel", {"Mascot"}, false},
        {"ZigZagDifficulty", {"Mascot"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ScreenPlaces before, after;
        {
            road_test::Game game;
            game.Open(c.scene);
            game.h.Step(2);
            before = PlacesOn(game, c.bottom);
            if (c.board) {
                engine::Camera* cam = engine::Camera::Main();
                ASSERT_NE(cam, nullptr);
                EXPECT_FLOAT_EQ(cam->orthographicSize, 960) << "no inset: the board is where it always was";
                EXPECT_FLOAT_EQ(cam->transform->Position().y, 0);
            }
        }
        {
            road_test::Game game;
            game.h.Backend().SetSafeArea(Rect{0, kBar, 1080, 1920 - kBar - kNotch});
            game.Open(c.scene);
            game.h.Step(2);
            after = PlacesOn(game, c.bottom);
            if (c.board) {
                const float listTop = after.named[0] ? after.named[0]->yMax() : 0;
                engine::GameObject* header = game.h.Find("Header");
                ASSERT_NE(header, nullptr);
                const Rect headerRect = header->GetComponent<engine::RectTransform>()->GetScreenRect();
                EXPECT_LE(headerRect.yMax(), 1920 - kNotch + 0.5f) << "the header hangs below the notch";
                ASSERT_FALSE(after.tiles.empty());
                ASSERT_EQ(after.tiles.size(), before.tiles.size());
                for (const Rect& t : after.tiles) {
                    EXPECT_GE(t.yMin(), listTop - 0.5f) << "a tile under the word list";
                    EXPECT_LE(t.yMax(), headerRect.yMin() + 0.5f) << "a tile under the header";
                    EXPECT_GE(t.xMin(), -0.5f);
                    EXPECT_LE(t.xMax(), 1080.5f);
                }
                // Smaller, but still a finger's size.
                EXPECT_LT(after.tiles[0].height, before.tiles[0].height);
                EXPECT_GT(after.tiles[0].height, 0.7f * before.tiles[0].height);
            }
        }
        for (size_t i = 0; i < c.bottom.size(); ++i) {
            SCOPED_TRACE(c.bottom[i]);
            ASSERT_TRUE(before.named[i] && after.named[i]) << "on the screen";
            EXPECT_GE(after.named[i]->yMin(), kBar - 0.5f) << "clear of the home bar";
        }
        // The button or list along the bottom edge rises by the bar's height.
        if (c.onEdge) EXPECT_NEAR(after.named[0]->yMin(), before.named[0]->yMin() + kBar, 0.5f);
    }
}

bool Under(const engine::GameObject* g, const char* name) {
    for (; g; g = g->Parent())
        if (g->name == name) return true;
    return false;
}

// With a notch and a home bar, every button, card and field of a screen lies inside the safe area, and
// what is not one of the header's own buttons lies below the header.
TEST(SafeAreaRoad, EveryScreensTapTargetsStayInsideTheSafeAreaAndBelowTheHeader) {
    constexpr float kBar = 160, kNotch = 90;
    for (const char* scene :
         {"HomeScene", "categorySelectionCanvas", "KidsCategory", "BigKidsCategory", "ImageClueCategory",
          "ZigZagCategorySelect", "KidsDifficultyLevel", "GeneratorDifficulty", "MoreWords", "GeneratorEasy",
          "GeneratorHard", "Kids", "ImageClueHard", "ZigZag"}) {
        SCOPED_TRACE(scene);
        road_test::Game game;
        game.h.Backend().SetSafeArea(Rect{0, kBar, 1080, 1920 - kBar - kNotch});
        game.Open(scene);
        game.h.Step(2);
        engine::GameObject* header = game.h.Find("Header");
        const float headerBottom = header && header->ActiveInHierarchy()
                                       ? header->GetComponent<engine::RectTransform>()->GetScreenRect().yMin()
                                       : 1920 - kNotch;
        int checked = 0;
        for (auto* t : engine::Engine::Get().FindObjectsOfType<engine::Selectable>()) {
            if (!t->IsActiveAndEnabled() || !t->IsInteractable()) continue;
            const Rect r = t->gameObject->GetComponent<engine::RectTransform>()->GetScreenRect();
            if (r.width * r.height >= 0.9f * 1080 * 1920) continue;  // a catch-all behind the screen
            SCOPED_TRACE(t->gameObject->name);
            ++checked;
            EXPECT_GE(r.yMin(), kBar - 0.5f) << "under the home bar";
            EXPECT_LE(r.yMax(), 1920 - kNotch + 0.5f) << "under the notch";
            if (!Under(t->gameObject, "TopPanel") && !Under(t->gameObject, "TopBar")) {
                EXPECT_LE(r.yMax(), headerBottom + 0.5f) << "under the header";
            }
        }
        EXPECT_GT(checked, 0);
    }
}

}  // namespace
