// The scroller: its limits, dragging the view, the fling and the ease back inside the limits, the
// locked default, an area narrower than the view, edge scrolling while an object is held, and the
// opening pan.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/systems/IInputSystem.h"
#include "interaction/systems/IOScrollingObject.h"
#include "interaction/systems/IOVerticalScrolling.h"
#include "interaction/systems/VerticalInteractiveSystem.h"

namespace interactiontest {
namespace {

using engine::Harness;

// One view is 5.625 units wide (orthographic size 5 on 1080 x 1920): 192 pixels a unit.
constexpr float kView = 5.625f;
constexpr float kPixelsPerUnit = 192;

class HorizontalScroll : public ::testing::Test {
protected:
    // An area three views wide, the camera at cameraX.
    void Build(float cameraX, bool freeX, float areaWidth = 3 * kView, float areaX = 0) {
        h.BuildScene([&](engine::Scene&) {
            area = MakeArea("Area", {areaWidth, 10}, cameraX);
            area.root->GetComponent<engine::BoxCollider2D>()->offset = {areaX, 0};
        });
        h.Step();
        scroller = area.system->ScrollingListner();
        scroller->SetLocks(!freeX, false);
    }
    float CameraX() const { return area.camera->transform->Position().x; }
    // Presses on empty space (the middle of the screen) and drags the finger by dx units in steps.
    void PressAndDrag(const std::vector<float>& steps) {
        finger = {540, 960};
        h.Press(finger);
        for (float dx : steps) {
            finger.x += dx * kPixelsPerUnit;
            h.Drag(finger);
        }
    }

    Harness h;
    Area area;
    IOScrollingObject* scroller = nullptr;
    Vector2 finger;
};

TEST_F(HorizontalScroll, LimitsKeepTheViewInsideTheArea) {
    Build(0, true);
    EXPECT_FLOAT_EQ(scroller->LeftLimit(), -kView);
    EXPECT_FLOAT_EQ(scroller->RightLimit(), kView);
}

TEST_F(HorizontalScroll, DraggingTheViewKeepsTheGrabbedPointUnderTheFinger) {
    Build(0, true);
    const Vector3 grabbed = area.camera->ScreenToWorldPoint({540, 960, 0});
    PressAndDrag({1});
    h.Step();
    EXPECT_NEAR(CameraX(), -1, 1e-4) << "the finger went one unit right, the view one unit left";
    const Vector3 under = area.camera->ScreenToWorldPoint({finger.x, finger.y, 0});
    EXPECT_NEAR(under.x, grabbed.x, 1e-4);
}

TEST_F(HorizontalScroll, AReleaseFlingsFiveTimesTheLastStepAndTheViewEasesThere) {
    Build(0, true);
    PressAndDrag({0.2f, 0.2f, 0.2f});
    h.Step();
    ASSERT_NEAR(CameraX(), -0.6f, 1e-4);
    h.Release(finger, 0);
    EXPECT_NEAR(scroller->TargetPosition().x, -1.6f, 1e-4);
    EXPECT_NEAR(CameraX(), -0.6f - 0.1f, 1e-4) << "a tenth of the remaining distance per frame";
    h.Step();
    EXPECT_NEAR(CameraX(), -0.7f - 0.09f, 1e-4);
    h.Step(120);
    EXPECT_NEAR(CameraX(), -1.6f, 1e-3);
}

TEST_F(HorizontalScroll, PulledPastTheEdgeTheViewStopsThereAndSpringsBackInside) {
    Build(kView - 0.5f, true);
    PressAndDrag({-1, -1});  // the view goes 2 units right: 1.5 past the edge
    h.Step();
    EXPECT_GT(scroller->TargetPosition().x, kView + 1.4f) << "not clamped while held";
    EXPECT_NEAR(CameraX(), kView, 1e-4);
    h.Release(finger, 0);
    h.Step();
    EXPECT_NEAR(scroller->TargetPosition().x, kView, 1e-4);
    h.Step(60);
    EXPECT_NEAR(CameraX(), kView, 1e-4);
}

// With an overscroll the finger pulls the view that far past the edge, no further, and let go it eases
// back inside.
TEST_F(HorizontalScroll, AnOverscrollLetsTheViewBePulledPastTheEdgeAndEaseBack) {
    h.BuildScene([&](engine::Scene&) {
        area = MakeArea("Area", {3 * kView, 10}, kView);
        auto* own = Make<IOScrollingObject>("Scroller", area.root, {}, {1, 1});
        own->overscroll = 0.5f;
        own->SetLocks(false, false);
        area.system->scrollingListner = own;
    });
    h.Step();
    scroller = area.system->ScrollingListner();
    EXPECT_FLOAT_EQ(scroller->RightLimitSoft(), kView);
    EXPECT_FLOAT_EQ(scroller->RightLimit(), kView + 0.5f);
    EXPECT_FLOAT_EQ(scroller->LeftLimit(), -kView - 0.5f);
    PressAndDrag({-1, -1});
    h.Step();
    EXPECT_NEAR(CameraX(), kView + 0.5f, 1e-4);
    h.Release(finger, 0);
    h.Step();
    EXPECT_GT(CameraX(), kView) << "eases back, not at once";
    h.Step(90);
    EXPECT_NEAR(CameraX(), kView, 1e-3);
}

TEST_F(HorizontalScroll, TheLockedDefaultIgnoresDragsButPans) {
    Build(-kView, false);
    ASSERT_TRUE(scroller->LockX());
    PressAndDrag({-1, -1, -1});
    h.Release(finger, 0);
    h.Step(30);
    EXPECT_NEAR(CameraX(), -kView, 1e-4);
    area.system->StartPanning();
    h.Step(200);
    EXPECT_FALSE(scroller->IsPanning());
    EXPECT_NEAR(CameraX(), -kView, 1e-3) << "the pan comes back to where the camera was";
}

TEST_F(HorizontalScroll, AnAreaNarrowerThanTheViewHoldsTheCameraAtItsMiddle) {
    Build(0, true, 4, 3);
    EXPECT_FLOAT_EQ(scroller->LeftLimit(), 3);
    EXPECT_FLOAT_EQ(scroller->RightLimit(), 3);
    h.Step(90);
    EXPECT_NEAR(CameraX(), 3, 1e-3);
    PressAndDrag({1, 1});
    h.Release(finger, 0);
    h.Step(30);
    EXPECT_NEAR(CameraX(), 3, 1e-3);
}

TEST_F(HorizontalScroll, ThePanStartsTwentyUnitsRightAndEndsWhenItsProgressIsOne) {
    Build(-kView, false);
    area.system->StartPanning();
    ASSERT_TRUE(scroller->IsPanning());
    EXPECT_FLOAT_EQ(scroller->TargetPosition().x, -kView + 20);
    h.Step();
    EXPECT_GT(CameraX(), 0) << "the view starts from the right";
    // A hundred steps of 0.01 (a little more in floating point, which falls just short of 1): the pan
    // ends on the step whose progress is exactly 1, where the target is the end.
    h.Step(98);
    EXPECT_TRUE(scroller->IsPanning());
    h.Step(3);
    EXPECT_FALSE(scroller->IsPanning());
    EXPECT_NEAR(scroller->TargetPosition().x, -kView, 1e-5);
}

TEST_F(HorizontalScroll, APressStopsThePan) {
    Build(-kView, false);
    area.system->StartPanning();
    h.Step(10);
    h.Press({540, 960});
    EXPECT_FALSE(scroller->IsPanning());
}

TEST_F(HorizontalScroll, EdgeScrollingWithBothAxesFreeMovesYByTheSignOfZero) {
    Build(0, true);
    scroller->SetLocks(false, false);
    TestObject* held = Make<TestObject>("Held", area.root, {2.4f, 0, 0}, {1, 1});
    h.Step();
    // Viewport x 0.93 -> 0.95, y 0.5: past the threshold on x only.
    h.Press({0.93f * 1080, 960});
    h.Drag({0.95f * 1080, 960});
    EXPECT_EQ(held->DraggingPointerId(), 0);
    // From now on every frame slides the target by 0.15 on both free axes, y too though its part is 0.
    const Vector3 before = scroller->TargetPosition();
    h.Step(4);
    const Vector3 after = scroller->TargetPosition();
    EXPECT_NEAR(after.x - before.x, 4 * 0.15f, 1e-4);
    EXPECT_NEAR(after.y - before.y, 4 * 0.15f, 1e-4);
    EXPECT_FALSE(scroller->AutoScroll({0.39f, -0.39f}, 0)) << "inside the threshold on both axes";
    EXPECT_TRUE(scroller->AutoScroll({-0.1f, -0.4f}, 0));
    EXPECT_NEAR(scroller->TargetPosition().x - after.x, -0.15f, 1e-4);
    EXPECT_NEAR(scroller->TargetPosition().y - after.y, -0.15f, 1e-4);
}

class VerticalScroll : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](engine::Scene&) {
            area = MakeArea<VerticalInteractiveSystem>("Tower", {kView, 30});
            vertical = Make<IOVerticalScrolling>("Scroller", area.root, {}, {1, 1});
            area.system->scrollingListner = vertical;
            held = Make<TestObject>("Held", area.root, {0, 4.4f, 0}, {1, 1});
            low = Make<TestObject>("Low", area.root, {0, 3.4f, 0}, {1, 1});
        });
        h.Step();
    }
    // Presses the object at viewport height from and moves the finger to viewport height to.
    void HoldAt(float x, float from, float to) {
        h.Press({x * 1080, from * 1920});
        h.Drag({x * 1080, to * 1920});
    }

    Harness h;
    Area area;
    IOVerticalScrolling* vertical = nullptr;
    TestObject *held = nullptr, *low = nullptr;
};

TEST_F(VerticalScroll, TheSystemKnowsItsVerticalScrollerAndItsLimits) {
    auto* sys = static_cast<VerticalInteractiveSystem*>(area.system);
    EXPECT_EQ(sys->ScrollingListener(), vertical);
    EXPECT_TRUE(vertical->LockX());
    EXPECT_FALSE(vertical->LockY());
    EXPECT_FLOAT_EQ(vertical->BottomLimit(), -10);
    EXPECT_FLOAT_EQ(vertical->TopLimit(), 10);
}

TEST_F(VerticalScroll, AnObjectHeldNearTheTopSlidesTheViewUpEveryFrame) {
    HoldAt(0.5f, 0.93f, 0.95f);
    ASSERT_EQ(held->DraggingPointerId(), 0);
    const float start = vertical->TargetPosition().y;
    h.Step(10);
    EXPECT_NEAR(vertical->TargetPosition().y - start, 1.0f, 1e-3) << "0.1 a frame";
    EXPECT_GT(area.camera->transform->Position().y, 0.2f);
    EXPECT_GT(held->Position().y, 4.6f) << "the held object keeps up with the unmoved finger";
}

TEST_F(VerticalScroll, FurtherFromTheEdgeNothingSlides) {
    HoldAt(0.5f, 0.83f, 0.85f);
    ASSERT_EQ(low->DraggingPointerId(), 0);
    const float start = vertical->TargetPosition().y;
    h.Step(10);
    EXPECT_NEAR(vertical->TargetPosition().y, start, 1e-4);
    EXPECT_NEAR(area.camera->transform->Position().y, 0, 1e-4);
}

}  // namespace
}  // namespace interactiontest
