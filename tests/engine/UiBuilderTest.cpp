// UI trees built with UiBuilder: objects land where they are placed in their parent, and only images
// made as raycast targets take presses; pictures, panels and labels let them through to what is below.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
namespace {

using testing::MakeCanvas;

TEST(UiBuilderTest, PlacedAndStretchedObjectsLandInTheirParent) {
    Harness h;
    GameObject *corner = nullptr, *inside = nullptr;
    h.BuildScene([&](Scene&) {
        GameObject* canvas = MakeCanvas()->gameObject;
        corner = UiBuilder::Create("Corner", canvas, {0, 1}, {30, -30}, {150, 150});
        inside = UiBuilder::CreateStretched("Inside", corner);
    });
    h.Step();
    // Screen pixels from the lower left of the 1080 x 1920 screen.
    const Rect expected{30, 1920 - 30 - 150, 150, 150};
    for (GameObject* g : {corner, inside}) {
        const Rect r = g->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_NEAR(r.x, expected.x, 0.01f) << g->name;
        EXPECT_NEAR(r.y, expected.y, 0.01f) << g->name;
        EXPECT_NEAR(r.width, expected.width, 0.01f) << g->name;
        EXPECT_NEAR(r.height, expected.height, 0.01f) << g->name;
    }
}

TEST(UiBuilderTest, OnlyRaycastTargetsTakePresses) {
    struct Case {
        const char* over;  // what is built over the button
        bool blocks;
    };
    for (const Case c : {Case{"nothing", false}, Case{"panel", false}, Case{"picture", false},
                         Case{"label", false}, Case{"raycast target", true}}) {
        SCOPED_TRACE(c.over);
        Harness h;
        int clicks = 0;
        h.BuildScene([&](Scene&) {
            GameObject* canvas = MakeCanvas()->gameObject;
            GameObject* button = UiBuilder::Create("Button", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
            UiBuilder::AddImage(button, "", Color::White(), 40, true);
            button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
            const std::string over = c.over;
            GameObject* top = UiBuilder::Create("Over", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
            if (over == "panel") UiBuilder::AddImage(top, "", Color::FromHex(0xFFFFFF, 0.8f), 20);
            if (over == "picture") UiBuilder::AddImage(top, "Icons/star");
            if (over == "label") UiBuilder::AddText(top, "Tap me", {.fontSize = 60});
            if (over == "raycast target") UiBuilder::AddImage(top, "", Color::Clear(), 0, true);
        });
        h.Step();
        h.Tap({540, 960});
        EXPECT_EQ(clicks, c.blocks ? 0 : 1);
    }
}

}  // namespace
}  // namespace engine
