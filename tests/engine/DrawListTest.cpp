// What the engine hands the backend each frame: hierarchy order, canvases in sorting order over the
// camera's world, world-space boards and lines through the camera, fades, text at the canvas's scale.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/Graphics.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::MakeCamera;
using testing::MakeCanvas;
using testing::MakeImage;
using testing::MakeUI;

// Builds small scenes through the harness, calls BuildDrawList directly and checks the commands it
// leaves, with no backend drawing them. Order reduces a list to one label per command: "line", the
// first text run, or the sprite name, so the sequence can be compared in a single assertion. A
// text command without runs yields an empty label rather than reading past the end. The other
// tests index the commands by position, so they assert the count first. Their expected numbers
// come from a 1080 by 1920 screen, or half that where the canvas scale is tested.
std::vector<std::string> Order(const DrawList& list) {
    std::vector<std::string> out;
    for (auto& c : list.commands) {
        if (c.kind == DrawCommand::Kind::Line) out.push_back("line");
        else if (c.kind == DrawCommand::Kind::Text) out.push_back(c.runs.empty() ? "" : c.runs[0].text);
        else out.push_back(c.image);
    }
    return out;
}

// Objects are created in an order that differs from the expected one, so sorting by creation alone
// would fail. World-space content and the camera-space canvas come first, sorted together: -5, 5,
// 6. The overlay canvases follow with 0, 10 and 20, which is why "a" at order 0 comes after the
// line at order 6.
TEST(DrawListTest, PassesSortingAndHierarchyOrder) {
    Harness h;
    h.BuildScene([&](Scene&) {
        Camera* cam = MakeCamera(5);
        cam->backgroundColor = Color::FromHex(0x102030);
        Canvas* popup = MakeCanvas("Popup", 10);
        MakeImage("P", popup->gameObject, {}, {100, 100})->sprite = "popup";
        Canvas* hud = MakeCanvas("Hud", 0);
        Image* a = MakeImage("A", hud->gameObject, {}, {100, 100});
        a->sprite = "a";
        // A child is drawn straight after its parent and before the parent's next sibling, hence
        // a, a-child, b.
        MakeImage("A1", a->gameObject, {}, {50, 50})->sprite = "a-child";
        MakeImage("B", hud->gameObject, {}, {100, 100})->sprite = "b";
        Image* hidden = MakeImage("Hidden", hud->gameObject, {}, {100, 100});
        hidden->sprite = "hidden";
        // Two separate ways to leave the list: this one switches off the object, the next only the
        // Image component.
        hidden->gameObject->SetActive(false);
        Image* off = MakeImage("Off", hud->gameObject, {}, {100, 100});
        off->sprite = "off";
        off->SetEnabled(false);
        Canvas* board = MakeCanvas("Board", 5, RenderMode::WorldSpace);
        // At 0.01 a 100-unit tile is one world unit wide.
        board->transform->localScale = {0.01f, 0.01f, 1};
        MakeImage("Tile", board->gameObject, {}, {100, 100})->sprite = "tile";
        Canvas* back = MakeCanvas("Background", -5, RenderMode::ScreenSpaceCamera);
        MakeImage("Bg", back->gameObject, {}, {1080, 1920})->sprite = "bg";
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->sortingOrder = 6;
        line->SetPosition(0, {0, 0, 0});
        line->SetPosition(1, {1, 1, 0});
        Canvas* nested = MakeCanvas("Nested", 20);
        nested->transform->SetParent(hud->transform);
        // Without the override this canvas would be drawn as part of Hud. With it, its own order
        // of 20 puts it after Popup at 10.
        nested->overrideSorting = true;
        MakeImage("N", nested->gameObject, {}, {10, 10})->sprite = "nested";
    });
    DrawList list;
    BuildDrawList(list);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"bg", "tile", "line", "a", "a-child", "b", "popup", "nested"}));
    EXPECT_EQ(list.clearColor, Color::FromHex(0x102030));
    EXPECT_EQ(list.screen, (Vector2Int{1080, 1920}));
}

TEST(DrawListTest, WorldBoardsAndLinesGoThroughTheCamera) {
    Harness h;
    // Kept outside the build callback because the test shortens the line after the first list is
    // built.
    LineRenderer* line = nullptr;
    h.BuildScene([&](Scene&) {
        MakeCamera(5, {1, 0, -10});  // 192 px a unit; world x 1 at the screen's centre
        Canvas* board = MakeCanvas("Board", 0, RenderMode::WorldSpace);
        // Tile's centre (-150, 150) and size 100 span -200..-100 by 100..200 in board units, which
        // this scale turns into world (-2, 1)..(-1, 2).
        board->transform->localScale = {0.01f, 0.01f, 1};
        board->GetRectTransform()->sizeDelta = {400, 400};
        auto* tile = MakeImage("Tile", board->gameObject, {-150, 150}, {100, 100});
        tile->cornerRadius = 10;
        auto* letter = GameObject::Create("Letter", tile->gameObject);
        // Stretching gives the letter the tile's own rectangle, which is compared below.
        RectTransform::Ensure(letter)->Stretch();
        auto* t = letter->AddComponent<Text>();
        t->text = "C";
        t->fontSize = 60;
        line = GameObject::Create("Found")->AddComponent<LineRenderer>();
        line->SetPositions({{-1.5f, 1.5f, 0}, {0.5f, -0.5f, 0}});
        line->startWidth = line->endWidth = 0.5f;
        line->startColor = line->endColor = Color::FromHex(0xE69F00, 0.5f);
    });
    DrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 3u);
    // The tile: world (-2,1)..(-1,2), i.e. 3 units left of the camera.
    const auto& tile = list.commands[0];
    // 540 - 576 = -36: the tile starts left of the screen and is still listed.
    EXPECT_NEAR(tile.rect.x, 540 - 3 * 192, 0.01f);
    // Screen y grows upwards and a rect's y is its lower edge: world y 1 lands at 960 + 192 =
    // 1152.
    EXPECT_NEAR(tile.rect.y, 960 + 192, 0.01f);
    EXPECT_NEAR(tile.rect.width, 192, 0.01f);
    // Lengths inside the board pass through both the board's scale and the camera's: 10 becomes
    // 19.2 px here, and the font size 60 becomes 115.2 px.
    EXPECT_NEAR(tile.cornerRadius, 10 * 0.01f * 192, 0.01f);
    const auto& letter = list.commands[1];
    ASSERT_EQ(letter.kind, DrawCommand::Kind::Text);
    EXPECT_NEAR(letter.runs[0].size, 60 * 0.01f * 192, 0.01f);
    EXPECT_EQ(letter.rect, tile.rect);
    const auto& l = list.commands[2];
    ASSERT_EQ(l.kind, DrawCommand::Kind::Line);
    ASSERT_EQ(l.points.size(), 2u);
    // The line's points are already in world units, so only the camera applies: x -1.5 is 2.5
    // units left of it, at 60 px.
    EXPECT_NEAR(l.points[0].x, 540 - 2.5f * 192, 0.01f);
    EXPECT_NEAR(l.points[0].y, 960 + 1.5f * 192, 0.01f);
    EXPECT_NEAR(l.width, 0.5f * 192, 0.01f);
    EXPECT_FLOAT_EQ(l.startColor.a, 0.5f);
    line->positionCount = 1;
    // The same list is reused. Going from three commands to two shows that building replaces the
    // old content instead of appending.
    BuildDrawList(list);
    EXPECT_EQ(list.commands.size(), 2u) << "one point draws no line";
}

TEST(DrawListTest, FadesTintsAndTextScaleOnAScreenCanvas) {
    HarnessOptions options;
    // Half the 1080 by 1920 design size in both directions, so canvas units are halved on screen.
    options.screen = {540, 960};
    Harness h(options);
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        auto* panel = MakeUI("Panel", canvas->gameObject, {}, {400, 400});
        // The group sits on a panel with no graphic of its own, so the panel adds no command but
        // fades both children.
        panel->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
        auto* img = MakeImage("Img", panel->gameObject, {}, {200, 200});
        img->color = Color::FromHex(0x336699, 0.8f);
        img->preserveAspect = true;
        auto* label = MakeUI("Label", panel->gameObject, {}, {400, 100})->gameObject->AddComponent<Text>();
        label->text = "<b>Good</b> job";
        label->fontSize = 80;
        label->alignment = TextAnchor::UpperLeft;
        label->font = FontFace::Emoji;
        label->strikethrough = true;
    });
    DrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4. The colour channels are left as
    // they were, as the blue check shows.
    EXPECT_NEAR(list.commands[0].color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(list.commands[0].color.b, 0x99 / 255.f, 1e-5f);
    EXPECT_TRUE(list.commands[0].preserveAspect);
    EXPECT_NEAR(list.commands[0].rect.width, 100, 0.01f);
    const auto& text = list.commands[1];
    // The markup splits the string into a bold "Good" and a plain " job", and the tags themselves
    // are gone.
    ASSERT_EQ(text.runs.size(), 2u);
    EXPECT_EQ(text.runs[0].text, "Good");
    EXPECT_TRUE(text.runs[0].bold);
    // Strikethrough is set on the whole component, so it must reach the second run too, unlike the
    // bold tag.
    EXPECT_TRUE(text.runs[1].strikethrough);
    EXPECT_NEAR(text.runs[0].size, 40, 0.01f) << "80 units at half scale";
    EXPECT_NEAR(text.runs[0].color.a, 0.5f, 1e-5f);
    EXPECT_EQ(text.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(text.font, FontFace::Emoji);
}

}  // namespace
}  // namespace engine
