// A masked, scrolling area: what lies below a RectMask2D is drawn clipped to its rectangle and takes no
// pointer outside it; a finger dragged in a ScrollArea moves its content, no further than its ends, and a
// content that follows a text grows to the text's lines.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testing::DesignPoint;
using testing::MakeCanvas;
using testing::MakeImage;
using testing::MakeUI;

const DrawCommand* commandOf(const DrawList& list, const std::string& image) {
    for (const auto& c : list.commands)
        if (c.image == image) return &c;
    return nullptr;
}

struct Area {
    ScrollArea* scroll = nullptr;
    RectTransform* content = nullptr;
    Image* inside = nullptr;   // in the viewport's rectangle
    Image* outside = nullptr;  // below it, masked away
    Image* free = nullptr;     // no mask above
};

Area buildArea(Harness& h, bool withText) {
    Area a;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas("Canvas");
        MakeImage("Free", canvas->gameObject, {0, 600}, {100, 100})->sprite = "free";
        a.free = canvas->transform->Find("Free")->gameObject->GetComponent<Image>();
        Image* view = MakeImage("View", canvas->gameObject, {0, 0}, {400, 200});
        view->gameObject->AddComponent<RectMask2D>();
        a.scroll = view->gameObject->AddComponent<ScrollArea>();
        a.content = MakeUI("Content", view->gameObject, {0, 0}, {400, 600}, {0.5f, 1});
        a.content->pivot = {0.5f, 1};
        a.scroll->content = a.content;
        a.inside = MakeImage("Inside", a.content->gameObject, {0, -50}, {100, 100});
        a.inside->sprite = "inside";
        a.inside->gameObject->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -50}, {100, 100});
        a.outside = MakeImage("Outside", a.content->gameObject, {0, 0}, {100, 100});
        a.outside->sprite = "outside";
        a.outside->gameObject->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -450}, {100, 100});
        if (withText) {
            auto* text = a.content->gameObject->AddComponent<Text>();
            text->text = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
            text->fontSize = 60;
            a.scroll->fitText = text;
        }
    });
    h.Step();
    return a;
}

TEST(ScrollArea, TheMaskClipsDrawingAndPointers) {
    Harness h;
    Area a = buildArea(h, false);
    DrawList list;
    BuildDrawList(list);
    const DrawCommand* inside = commandOf(list, "inside");
    const DrawCommand* outside = commandOf(list, "outside");
    const DrawCommand* free = commandOf(list, "free");
    ASSERT_TRUE(inside && outside && free);
    EXPECT_FALSE(free->clipped);
    ASSERT_TRUE(inside->clipped);
    const Rect view = h.Find("View")->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_EQ(inside->clip, view);
    EXPECT_EQ(outside->clip, view);
    EXPECT_FALSE(outside->clip.Overlaps(outside->rect)) << "the lower picture lies wholly outside the mask";

    // A press where the masked picture is drawn, but outside the mask, does not reach it.
    const Vector2 onOutside = outside->rect.center();
    for (const RaycastResult& hit : EventSystem::RaycastAll(onOutside))
        EXPECT_NE(hit.gameObject, a.outside->gameObject);
    bool reached = false;
    for (const RaycastResult& hit : EventSystem::RaycastAll(inside->rect.center()))
        reached = reached || hit.gameObject == a.inside->gameObject;
    EXPECT_TRUE(reached);
}

TEST(ScrollArea, ADragMovesTheContentBetweenItsEnds) {
    Harness h;
    Area a = buildArea(h, false);
    EXPECT_FLOAT_EQ(a.scroll->MaxOffset(), 400);
    const Vector2 at = DesignPoint(0, 0);
    const struct {
        const char* what;
        float up;        // the finger's travel, up
        float expected;  // the offset after it
    } cases[] = {{"up a little", 150, 150}, {"down past the top", -500, 0}, {"up past the bottom", 900, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.Press(at);
        h.Step();
        h.Drag({at.x, at.y + c.up}, 0, 6);
        h.Release({at.x, at.y + c.up}, 0);
        h.Step();
        EXPECT_NEAR(a.scroll->Offset(), c.expected, 0.5f);
        EXPECT_NEAR(a.content->anchoredPosition.y, c.expected, 0.5f);
    }
    // At the bottom, the lower picture is within the mask.
    DrawList list;
    BuildDrawList(list);
    const DrawCommand* outside = commandOf(list, "outside");
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->clip.Overlaps(outside->rect));
    // A drag that starts off the area moves nothing.
    h.Press(DesignPoint(0, 600));
    h.Step();
    h.Drag(DesignPoint(0, 300), 0, 6);
    h.Release(DesignPoint(0, 300), 0);
    h.Step();
    EXPECT_NEAR(a.scroll->Offset(), 400, 0.5f);
}

TEST(ScrollArea, AContentThatFollowsItsTextGrowsToItsLines) {
    Harness h;
    Area a = buildArea(h, true);
    a.content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    h.Step();
    const TextLayoutResult laid = TextLayout::Lay(a.scroll->fitText->Runs(), FontFace::Letters, 400, true,
                                                  TextLayout::CurrentMeasurer());
    ASSERT_GT(laid.inkHeight, 200) << "the text is longer than the viewport";
    EXPECT_GE(a.content->Size().y, laid.inkTop + laid.inkHeight);
    EXPECT_NEAR(a.scroll->MaxOffset(), a.content->Size().y - 200, 0.5f);
}

}  // namespace
}  // namespace engine
