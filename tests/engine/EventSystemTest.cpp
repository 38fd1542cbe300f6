// Pointer presses go to the top-most raycast target: overlapping buttons, blockers, see-through images,
// disabled buttons, canvases in sorting order.
#include <gtest/gtest.h>

#include <functional>

#include "UITestSupport.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

using testing::DesignPoint;
using testing::MakeButton;
using testing::MakeCanvas;
using testing::MakeImage;

// Two overlapping buttons, "Lower" drawn first and "Upper" over it, plus whatever a case adds.
struct Scene2 {
    // Filled in while the scene is built and before a case's setup runs, so a setup may use all
    // three pointers.
    Canvas* canvas = nullptr;
    Button* lower = nullptr;
    Button* upper = nullptr;
    // The buttons are given the addresses of these counters, so the struct has to stay in place
    // while taps are delivered.
    int lowerClicks = 0, upperClicks = 0;
};

// One variation of the two-button scene and the clicks each button should have counted after a
// single tap.
struct Case {
    const char* name;
    std::function<void(Scene2&)> setup;
    int lowerClicks, upperClicks;
};

// Each row changes one thing about the scene and then taps the same point, which lies inside both
// buttons. Expected counts of 0 and 0 mean the tap was swallowed: the top-most target took it and
// did nothing, and it did not fall through to what lies below.
TEST(EventSystemTest, ClickGoesToTheTopMostTarget) {
    const Case cases[] = {
        {"later sibling is on top", [](Scene2&) {}, 0, 1},
        {"upper button not interactable swallows the click", [](Scene2& s) { s.upper->interactable = false; }, 0, 0},
        {"upper button's object inactive lets it through",
         [](Scene2& s) { s.upper->gameObject->SetActive(false); }, 1, 0},
        {"upper image not a raycast target lets it through",
         [](Scene2& s) { s.upper->gameObject->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        {"full-screen blocker above both", [](Scene2& s) {
             // Made without a size, then stretched over the whole canvas. Being half transparent
             // does not let presses through.
             auto* blocker = MakeImage("Blocker", s.canvas->gameObject, {}, {});
             blocker->GetRectTransform()->Stretch();
             blocker->color = Color::Black().WithAlpha(0.5f);
         }, 0, 0},
        {"see-through image above both", [](Scene2& s) {
             // Covers the design area but is made with the last argument false, and the tap still
             // reaches Upper. Compared with the blocker above, this shows that transparency is not
             // what decides.
             auto* overlay = MakeImage("Overlay", s.canvas->gameObject, {}, {1080, 1920}, false);
             overlay->color = Color::White().WithAlpha(0.3f);
         }, 0, 1},
        {"label on the upper button clicks it", [](Scene2& s) {
             // The text is itself the top-most hit, so the click has to travel up to the button
             // that is its parent.
             auto* label = GameObject::Create("Label", s.upper->gameObject);
             RectTransform::Ensure(label)->Stretch();
             label->AddComponent<Text>()->text = "OK";
         }, 0, 1},
        {"moved below by sibling index", [](Scene2& s) { s.upper->transform->SetAsFirstSibling(); }, 1, 0},
        {"canvas group that does not block lets it through", [](Scene2& s) {
             // The group takes Upper out of the raycast altogether, so the tap lands on Lower.
             // Compare the next case, where the group leaves the buttons in the raycast but stops
             // them reacting.
             s.upper->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         }, 1, 0},
        {"non-interactable canvas group above", [](Scene2& s) {
             s.canvas->gameObject->AddComponent<CanvasGroup>()->interactable = false;
         }, 0, 0},
        {"a canvas sorted higher, made earlier, is on top", [](Scene2& s) {
             // The first canvas is raised to 1 while Later stays at 0. The sorting order outranks
             // creation order, so LaterPanel does not cover the buttons.
             s.canvas->sortingOrder = 1;
             Canvas* later = MakeCanvas("Later");
             MakeImage("LaterPanel", later->gameObject, {}, {600, 600});
         }, 0, 1},
        {"a later canvas of the same order is on top", [](Scene2&) {
             // With equal orders the canvas made later wins. Its panel has no button, so the tap
             // ends there.
             Canvas* popup = MakeCanvas("Popup");
             MakeImage("PopupPanel", popup->gameObject, {}, {600, 600});
         }, 0, 0},
        {"a later canvas sorted lower is below", [](Scene2&) {
             Canvas* back = MakeCanvas("Back", -1);
             MakeImage("BackPanel", back->gameObject, {}, {600, 600});
         }, 0, 1},
    };
    // A new harness and scene for each row, so clicks and changes from one case cannot leak into
    // the next.
    for (const auto& c : cases) {
        Harness h;
        Scene2 s;
        h.BuildScene([&](Scene&) {
            s.canvas = MakeCanvas();
            // Lower covers x -150..150 and Upper, centred on 100, covers -50..250. They overlap
            // from -50 to 150, and the tap at x 50 falls in that strip.
            s.lower = MakeButton("Lower", s.canvas->gameObject, {0, 0}, {300, 300}, &s.lowerClicks);
            s.upper = MakeButton("Upper", s.canvas->gameObject, {100, 0}, {300, 300}, &s.upperClicks);
            // Runs after both buttons exist, so anything it adds to the canvas becomes a later
            // sibling and is drawn over them.
            c.setup(s);
        });
        h.Tap(DesignPoint(50, 0));  // inside both buttons
        EXPECT_EQ(s.lowerClicks, c.lowerClicks) << c.name;
        EXPECT_EQ(s.upperClicks, c.upperClicks) << c.name;
    }
}

// A scene with a single 200-unit button in the middle of a canvas, so points within 100 units of
// the centre on both axes are on it. The button's click handler counts into clicks.
class OneButton : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](Scene&) {
            canvas = MakeCanvas();
            button = MakeButton("Button", canvas->gameObject, {0, 0}, {200, 200}, &clicks);
        });
    }
    Harness h;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// Three gestures, with the click count carried through: press on and release off, press off and
// release on, then a drag that leaves and returns. Only the last counts.
TEST_F(OneButton, PressAndReleaseMustBothBeOnTheButton) {
    h.Press(DesignPoint(0, 0));
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    EXPECT_TRUE(button->IsPressed());
    h.Release(DesignPoint(400, 400), 0);
    EXPECT_EQ(clicks, 0) << "released away from the button";
    EXPECT_FALSE(button->IsPressed());

    h.Press(DesignPoint(400, 400));
    h.Release(DesignPoint(0, 0), 0);
    EXPECT_EQ(clicks, 0) << "pressed away from the button";

    // Both (-90, 90) and (90, -90) are just inside the 100-unit half size, at opposite corners.
    // Leaving the button in between does not cancel the click, because what matters is where the
    // release happens.
    h.Press(DesignPoint(-90, 90));
    h.Drag(DesignPoint(500, 500));
    h.Drag(DesignPoint(90, -90));
    h.Release(0);
    EXPECT_EQ(clicks, 1) << "dragged out and back in before the release";
}

TEST_F(OneButton, PressedLookScalesDownAndDarkensUntilRelease) {
    h.Step();
    // The resting rectangle is taken before the press, to compare with the drawn one.
    Rect rest = button->GetComponent<RectTransform>()->GetScreenRect();
    DrawList list;
    h.Press(DesignPoint(0, 0));
    // The effect is read from the draw list, which is what reaches the screen, and no further
    // frame is stepped after the press.
    BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_LT(list.commands[0].rect.width, rest.width);
    EXPECT_NEAR(list.commands[0].rect.center().x, rest.center().x, 0.01f) << "scaled about its centre";
    EXPECT_LT(list.commands[0].color.r, 1.f);
    h.Release(0);
    BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.commands[0].rect.width, rest.width);
    EXPECT_FLOAT_EQ(list.commands[0].color.r, 1.f);
}

TEST_F(OneButton, ListenersCanBeRemovedAndCopiesKeepTheirOwn) {
    // Drops the counting listener that the fixture's MakeButton installed, so the tap has nobody
    // to call.
    button->onClick.RemoveAllListeners();
    h.Tap(DesignPoint(0, 0));
    EXPECT_EQ(clicks, 0);
    int copyClicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Cloned after the listener was added, so the copy starts with its own list holding that
    // listener.
    GameObject* copy = Instantiate(button->gameObject, canvas->gameObject);
    // Moved 500 units up, well clear of the 200-unit original, so each tap can hit only one of
    // them.
    copy->GetComponent<RectTransform>()->anchoredPosition = {0, 500};
    auto* copied = copy->GetComponent<Button>();
    // Added to the copy alone. A tap on the copy now raises both counters, while a tap on the
    // original raises just clicks.
    copied->onClick.AddListener([&] { ++copyClicks; });
    h.Tap(DesignPoint(0, 500));
    EXPECT_EQ(clicks, 1) << "the copy calls the listener it was copied with";
    EXPECT_EQ(copyClicks, 1);
    h.Tap(DesignPoint(0, 0));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(copyClicks, 1) << "the original's click is not the copy's";
}

TEST_F(OneButton, RaycastQueriesForGameCode) {
    h.Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(DesignPoint(0, 0)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(DesignPoint(300, 0)));
    // The 3 is a pointer id. The engine remembers where that pointer is, so the query below can
    // ask by id instead of by position.
    h.Press(DesignPoint(50, 50), 3);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(3));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(7)) << "a pointer never seen";
    auto* label = GameObject::Create("Label", button->gameObject);
    RectTransform::Ensure(label)->Stretch();
    label->AddComponent<Text>();
    // Returns both the label and the button beneath it, where a click would be settled by the
    // top-most hit alone.
    auto hits = EventSystem::RaycastAll(DesignPoint(0, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, label) << "top-most first";
    EXPECT_EQ(hits[1].gameObject, button->gameObject);
    EXPECT_EQ(hits[1].canvas, canvas);
}

// Code that reads the pointer itself asks whether a canvas from a sorting order up takes a point: a
// screen's own UI at order 0 does not count, a panel's blocker at order 20 does unless it lets presses
// through.
TEST(EventSystemTest, PointerOverUIFromASortingOrderUp) {
    // Hides the outer Case inside this test. The change gets the blocker itself, since the order-0
    // screen stays the same throughout.
    struct Case {
        const char* name;
        std::function<void(Image& blocker)> change;
        bool covered;
    };
    const Case cases[] = {
        {"blocker shown", [](Image&) {}, true},
        {"blocker hidden", [](Image& b) { b.gameObject->SetActive(false); }, false},
        {"blocker no raycast target", [](Image& b) { b.raycastTarget = false; }, false},
        {"blocker in a group that lets presses through",
         [](Image& b) { b.gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"blocker's canvas below the order asked for",
         [](Image& b) { b.gameObject->Parent()->GetComponent<Canvas>()->sortingOrder = 5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Image* blocker = nullptr;
        h.BuildScene([&](Scene&) {
            Canvas* screen = MakeCanvas("Screen", 0);
            // The header reaches 200 units from the centre and the blocker only 100, so (150, 150)
            // is over the header but beside the blocker.
            MakeImage("Header", screen->gameObject, {0, 0}, {400, 400});
            Canvas* panel = MakeCanvas("Panel", 20);
            blocker = MakeImage("Blocker", panel->gameObject, {0, 0}, {200, 200});
        });
        // Applied once the scene is already running, unlike the setups of the click test. A frame
        // is then stepped before the queries.
        c.change(*blocker);
        h.Step();
        EXPECT_TRUE(EventSystem::IsPointerOverUI(DesignPoint(0, 0))) << "the screen's own header is there";
        // Order 10 leaves out the screen at 0 and takes in the panel at 20. The last case drops
        // the panel to 5, below the limit.
        EXPECT_EQ(EventSystem::IsPointerOverUI(DesignPoint(0, 0), 10), c.covered);
        EXPECT_FALSE(EventSystem::IsPointerOverUI(DesignPoint(150, 150), 10)) << "beside the blocker";
        // The limit is inclusive: asking from 0 still counts a canvas at order 0.
        EXPECT_TRUE(EventSystem::IsPointerOverUI(DesignPoint(150, 150), 0))
            << "the header counts from order 0";
    }
}

TEST_F(OneButton, TappedTriggerPopsTheButton) {
    auto* anim = button->gameObject->AddComponent<Animator>();
    // The test does not fire this trigger itself. The tap is expected to do so through the button,
    // on top of calling the click listener.
    anim->AddTween("tapped", TweenKind::Pop, 0.2f, 0.15f);
    h.Tap(DesignPoint(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(anim->CurrentTrigger(), "tapped");
    // Longer than the tween's 0.2 seconds, so it has ended and the scale must be back at exactly
    // 1.
    h.StepSeconds(0.25);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(button->transform->localScale.x, 1);
}

TEST(EventSystemWorldCanvas, ButtonsOnABoardAreClickedThroughTheCamera) {
    Harness h;
    Canvas* board = nullptr;
    int clicks = 0;
    h.BuildScene([&](Scene&) {
        testing::MakeCamera(5);
        board = MakeCanvas("Board", 0, RenderMode::WorldSpace);
        // Board units become hundredths of a world unit: the key at x 100 is centred on world x 1
        // and is one unit wide.
        board->transform->localScale = {0.01f, 0.01f, 1};
        MakeButton("Key", board->gameObject, {100, 0}, {100, 100}, &clicks);  // world (0.5,-0.5)..(1.5,0.5)
    });
    // Camera size 5 shows 10 world units over 1920 px, so one unit is 192 px and world x 1 lies at
    // 540 + 192 = 732.
    h.Tap({540 + 192, 960});  // world (1, 0)
    EXPECT_EQ(clicks, 1);
    h.Tap({540, 960});  // world (0, 0): beside it
    EXPECT_EQ(clicks, 1);
    // Takes the whole board out of UI picking. The same tap that clicked before now does nothing,
    // and the point no longer counts as over the UI.
    board->receivesRaycasts = false;
    h.Tap({540 + 192, 960});
    EXPECT_EQ(clicks, 1) << "a board picked through colliders takes no UI clicks";
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Vector2{540 + 192, 960}));
}

TEST(ToggleTest, ClickFlipsAndShowsTheCheckmark) {
    Harness h;
    Toggle* toggle = nullptr;
    std::vector<bool> values;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = MakeCanvas();
        Image* box = MakeImage("Toggle", canvas->gameObject, {}, {160, 160});
        toggle = box->gameObject->AddComponent<Toggle>();
        // The toggle shows and hides this image's object to match isOn.
        toggle->graphic = MakeImage("Checkmark", box->gameObject, {}, {100, 100}, false);
        toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    });
    h.Step();
    GameObject* check = h.Find("Checkmark");
    // Toggles start off, and by the end of the first frame the checkmark has been hidden to match.
    EXPECT_FALSE(check->ActiveSelf());
    h.Tap(DesignPoint(0, 0));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->ActiveSelf());
    h.Tap(DesignPoint(0, 0));
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    // Changes the state without calling listeners, so the recorded values stay at the two from the
    // taps.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(values.size(), 2u);
    // A copy's checkmark is the copy's own.
    GameObject* copy = Instantiate(toggle->gameObject, toggle->transform->Parent()->gameObject);
    h.Step();
    auto* copied = copy->GetComponent<Toggle>();
    ASSERT_NE(copied->graphic.Get(), nullptr);
    // The reference inside the cloned subtree must point to the clone's child. If it still pointed
    // to the original's checkmark, clicking the copy would change the wrong toggle's picture.
    EXPECT_EQ(copied->graphic->gameObject->Parent(), copy);
}

}  // namespace
}  // namespace engine
