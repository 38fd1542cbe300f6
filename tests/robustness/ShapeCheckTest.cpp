// The layout checker on small scenes of its own, on a 540 x 960 screen (half a pixel a unit): it finds the
// overlapping tap targets, the label that runs out of its box, the small button and the one past the safe
// area, names them by path with the numbers, and finds nothing in a clean scene, behind a modal blocker or
// in a control nested in its parent.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "interaction/InteractionTestSupport.h"
#include "support/Harness.h"
#include "support/ShapeCheck.h"

namespace {

using engine::GameObject;
using engine::UiBuilder;
using engine::Vector2;
using testsupport::ShapeProblemKind;

GameObject* MakeCanvas() {
    GameObject* canvas = UiBuilder::Create("Canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

// A button of the given size (units) at a position from the canvas's centre.
GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject* g = UiBuilder::Create(name, parent, {0.5f, 0.5f}, position, size);
    UiBuilder::AddImage(g, "", engine::Color::White(), 0, true);
    g->AddComponent<engine::Button>();
    return g;
}

GameObject* MakeLabel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                      const std::string& text, float fontSize, float bestFitMin = 0) {
    GameObject* g = UiBuilder::Create(name, parent, {0.5f, 0.5f}, position, size);
    engine::TextStyle style;
    style.fontSize = fontSize;
    style.bestFitMinSize = bestFitMin;
    UiBuilder::AddText(g, text, style);
    return g;
}

struct Expected {
    ShapeProblemKind kind;
    std::string path;
    std::string numbers;  // a part of the message
};

struct Case {
    std::string name;
    std::function<void(engine::Harness&)> build;
    std::vector<Expected> expected;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"Clean",
         [](engine::Harness&) {
             GameObject* c = MakeCanvas();
             GameObject* play = MakeButton("Play", c, {0, 0}, {400, 200});
             MakeLabel("Label", play, {0, 0}, {360, 160}, "Play", 60);
             MakeButton("Settings", c, {300, 600}, {160, 160});
             // A long title that shrinks to fit, and a control wholly inside its parent control.
             MakeLabel("Title", c, {0, 800}, {600, 120}, "A title rather too long for its box", 80, 20);
             GameObject* card = MakeButton("Card", c, {0, -500}, {600, 400});
             MakeButton("Heart", card, {200, 100}, {150, 150});
         },
         {}},
        {"OverlappingButtons",
         [](engine::Harness&) {
             GameObject* c = MakeCanvas();
             MakeButton("Left", c, {-75, 0}, {200, 200});
             MakeButton("Right", c, {75, 0}, {200, 200});
         },
         {{ShapeProblemKind::Overlap, "Canvas/Left", "overlaps Canvas/Right by 50 x 200 units"}}},
        {"ButtonsUnderAModalBlocker",
         [](engine::Harness&) {
             GameObject* c = MakeCanvas();
             MakeButton("Left", c, {-75, 0}, {200, 200});
             MakeButton("Right", c, {75, 0}, {200, 200});
             GameObject* panel = UiBuilder::Create("Panel", nullptr);
             panel->AddComponent<engine::Canvas>()->sortingOrder = 10;
             GameObject* blocker = UiBuilder::CreateStretched("Blocker", panel);
             UiBuilder::AddImage(blocker, "", engine::Color::FromHex(0x000000, 0.5f), 0, true);
             MakeButton("Ok", panel, {0, -600}, {300, 160});
         },
         {}},
        {"ChildPokingOutOfItsParent",
         [](engine::Harness&) {
             GameObject* card = MakeButton("Card", MakeCanvas(), {0, 0}, {400, 400});
             MakeButton("Corner", card, {200, 200}, {150, 150});
         },
         {{ShapeProblemKind::Overlap, "Canvas/Card", "overlaps Canvas/Card/Corner by 75 x 75 units"}}},
        {"OverflowingLabels",
         [](engine::Harness&) {
             GameObject* c = MakeCanvas();
             MakeLabel("Long", c, {0, 300}, {300, 80}, "Many words that cannot fit a small box", 60);
             MakeLabel("Shrunk", c, {0, -300}, {200, 60}, "Even at the smallest size this runs out", 60, 50);
         },
         {{ShapeProblemKind::TextOverflow, "Canvas/Long", "its rectangle is 300 x 80"},
          {ShapeProblemKind::TextOverflow, "Canvas/Shrunk", "its rectangle is 200 x 60"}}},
        {"SmallButton",
         [](engine::Harness&) { MakeButton("Tiny", MakeCanvas(), {0, 0}, {100, 120}); },
         {{ShapeProblemKind::TooSmall, "Canvas/Tiny", "100 x 120 units, under the 140 x 140"}}},
        {"ButtonUnderANotch",
         [](engine::Harness& h) {
             // 40 pixels (80 units) of the top are not safe.
             h.Backend().SetSafeArea(engine::Rect{0, 0, 540, 920});
             MakeButton("Back", MakeCanvas(), {0, 850}, {200, 200});
         },
         {{ShapeProblemKind::OutsideSafeArea, "Canvas/Back", "70 units past the top"}}},
        {"TouchObjects",
         [](engine::Harness&) {
             // Two objects of a touch area overlapping on the screen, a third hidden behind a UI panel.
             auto area = interactiontest::MakeArea();
             interactiontest::Make<interactiontest::TestObject>("Ball", area.root, {-1, 0, 0}, {1.5f, 1.5f});
             interactiontest::Make<interactiontest::TestObject>("Block", area.root, {0, 0, 0}, {1.5f, 1.5f});
             interactiontest::Make<interactiontest::TestObject>("Hidden", area.root, {0, -3.5f, 0}, {1, 1});
             GameObject* card = UiBuilder::Create("Card", MakeCanvas(), {0.5f, 0}, {0, 0}, {1080, 500});
             UiBuilder::AddImage(card, "", engine::Color::White(), 0, true);
         },
         {{ShapeProblemKind::Overlap, "Area/Ball", "overlaps Area/Block"}}},
    };
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ShapeCheckOnAScene : public ::testing::TestWithParam<Case> {};

TEST_P(ShapeCheckOnAScene, FindsWhatIsWrongAndNothingElse) {
    engine::HarnessOptions options;
    options.screen = {540, 960};
    engine::Harness h(options);
    const Case& c = GetParam();
    h.BuildScene([&](engine::Scene&) { c.build(h); });
    h.Step(2);
    const auto problems = testsupport::CheckShape(h);
    const std::string all = testsupport::Describe(problems);
    ASSERT_EQ(problems.size(), c.expected.size()) << all;
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].kind, c.expected[i].kind) << all;
        EXPECT_EQ(problems[i].path, c.expected[i].path) << all;
        EXPECT_NE(problems[i].message.find(c.expected[i].numbers), std::string::npos) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShapeCheckOnAScene, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The same button at two screens: 150 units is 75 pixels on the small one, and still no small target; a
// button of 140 x 140 pixels is 70 units on a 2160 x 3840 screen.
TEST(ShapeCheck, MeasuresInCanvasUnitsNotPixels) {
    for (auto [screen, size, small] : {std::tuple{engine::Vector2Int{540, 960}, 150.f, false},
                                       std::tuple{engine::Vector2Int{2160, 3840}, 70.f, true}}) {
        engine::HarnessOptions options;
        options.screen = screen;
        engine::Harness h(options);
        h.BuildScene([&](engine::Scene&) { MakeButton("Button", MakeCanvas(), {0, 0}, {size, size}); });
        h.Step(2);
        EXPECT_EQ(testsupport::CheckShape(h).size(), small ? 1u : 0u) << screen.x;
    }
}

}  // namespace
