// The per-finger router: a press goes to the first object under it that accepts (nearest the camera
// first), else to the scroller; each finger keeps its own object; a drag a button declines passes to the
// scroller; fingers are told apart by their real ids, an eleventh is ignored; a pause releases them all.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/entities/ButtonTap.h"
#include "interaction/systems/IInputSystem.h"
#include "interaction/systems/IOScrollingObject.h"

namespace interactiontest {
namespace {

using engine::Harness;
using engine::InputEvent;

class PointerRouting : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](engine::Scene&) {
            area = MakeArea();
            left = Make<TestObject>("Left", area.root, {-1.5f, 0, 0}, {1, 1}, &j);
            right = Make<TestObject>("Right", area.root, {1.5f, 0, 0}, {1, 1}, &j);
            lower = Make<TestObject>("Lower", area.root, {0, 3, 0}, {1, 1}, &j);
            upper = Make<TestObject>("Upper", area.root, {0, 3, -1}, {1, 1}, &j);
            button = Make<ButtonTap>("Button", area.root, {0, -3, 0}, {1.5f, 1.5f});
            button->nextSceneName = "Nowhere";
        });
        h.Step();
        router = area.system->iInputSystem.get();
        scroller = area.system->ScrollingListner();
        j.Take();
    }

    Harness h;
    Journal j;
    Area area;
    TestObject *left = nullptr, *right = nullptr, *lower = nullptr, *upper = nullptr;
    ButtonTap* button = nullptr;
    IInputSystem* router = nullptr;
    IOScrollingObject* scroller = nullptr;
};

TEST_F(PointerRouting, APressOnEmptySpaceGoesToTheScroller) {
    h.PressWorld({0, 1.5f, 0});
    EXPECT_EQ(router->GetPointerEventListener(0), scroller);
    EXPECT_EQ(scroller->PointerId(), 0);
    h.Release();
    EXPECT_EQ(router->GetPointerEventListener(0), nullptr);
    ASSERT_NE(router->GetPointerEventData(0), nullptr) << "the last event stays after the release";
    EXPECT_EQ(router->GetPointerEventData(0)->position, h.WorldToScreen({0, 1.5f, 0}));
    EXPECT_EQ(router->GetPointerEventData(5), nullptr);
}

TEST_F(PointerRouting, StackedObjectsGoNearestFirstAndAHeldOneDeclines) {
    h.PressWorld({0, 3, 0}, 0);
    EXPECT_EQ(router->GetPointerEventListener(0), upper);
    EXPECT_EQ(upper->DraggingPointerId(), 0);
    h.PressWorld({0, 3, 0}, 1);
    EXPECT_EQ(router->GetPointerEventListener(1), lower) << "the held object declines, the next is asked";
    EXPECT_EQ(lower->DraggingPointerId(), 1);
}

TEST_F(PointerRouting, TwoFingersDragTwoObjectsEachItsOwn) {
    Queue(h, InputEvent::Type::PointerDown, {-1.5f, 0, 0}, 0);
    Queue(h, InputEvent::Type::PointerDown, {1.5f, 0, 0}, 1);
    h.Step();
    for (int step = 1; step <= 10; ++step) {
        const float t = step / 10.f;
        Queue(h, InputEvent::Type::PointerMove, {-1.5f, -2 * t, 0}, 0);
        Queue(h, InputEvent::Type::PointerMove, {1.5f + 2 * t, 2 * t, 0}, 1);
        h.Step();
    }
    h.Step(90);
    EXPECT_TRUE(Near(left->Position(), {-1.5f, -2, InteractiveSystem::DRAG_Z_ORDER}, 0.01f))
        << left->Position().y;
    EXPECT_TRUE(Near(right->Position(), {3.5f, 2, InteractiveSystem::DRAG_Z_ORDER}, 0.01f))
        << right->Position().x;
    EXPECT_EQ(router->GetPointerEventListener(0), left);
    EXPECT_EQ(router->GetPointerEventListener(1), right);
    Queue(h, InputEvent::Type::PointerUp, {-1.5f, -2, 0}, 0);
    Queue(h, InputEvent::Type::PointerUp, {3.5f, 2, 0}, 1);
    h.Step();
    EXPECT_EQ(left->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_EQ(right->DraggingPointerId(), IEntity::EMPTY);
}

TEST_F(PointerRouting, ADraggedObjectIsLiftedAndFollowsTheFinger) {
    GameObject* shelf = GameObject::Create("Shelf", area.root);
    shelf->transform->localPosition = {0, -1, 0};
    left->transform->SetParent(shelf->transform, true);
    h.PressWorld({-1.5f, 0, 0});
    EXPECT_EQ(left->transform->Parent(), area.root->transform) << "picked up from the shelf";
    EXPECT_FLOAT_EQ(left->Position().z, InteractiveSystem::DRAG_Z_ORDER);
    h.DragWorld({-0.5f, 0, 0});  // the finger moves one unit; the drag step follows in the same frame
    EXPECT_NEAR(left->Position().x, -1.5f + 1.f / 6, 1e-3) << "a sixth of the gap per frame at 60 frames/s";
    h.Step(60);
    EXPECT_NEAR(left->Position().x, -0.5f, 1e-3);
    EXPECT_NEAR(left->Position().y, 0, 1e-4);
}

TEST_F(PointerRouting, ADragOnAButtonIsHandedToTheScroller) {
    h.PressWorld({0, -3, 0});
    EXPECT_EQ(router->GetPointerEventListener(0), button);
    h.DragWorld({0.5f, -3, 0});
    EXPECT_EQ(router->GetPointerEventListener(0), scroller);
    h.ReleaseWorld({0.5f, -3, 0});
    EXPECT_EQ(router->GetPointerEventListener(0), nullptr);
    EXPECT_FALSE(h.Log().Contains("tapped ")) << "the release went to the scroller, not to the button";
}

TEST_F(PointerRouting, FingersAreToldApartByTheirOwnIds) {
    // 9 and 12 would share a slot if ids were clamped into ten slots.
    h.PressWorld({-1.5f, 0, 0}, 9);
    h.PressWorld({1.5f, 0, 0}, 12);
    EXPECT_EQ(router->GetPointerEventListener(9), left);
    EXPECT_EQ(router->GetPointerEventListener(12), right);
    h.ReleaseWorld({1.5f, 0, 0}, 12);
    EXPECT_EQ(right->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_EQ(left->DraggingPointerId(), 9) << "finger 9 still holds its object";
    h.ReleaseWorld({4, 4, 0}, 9);  // lifted away from the object
    EXPECT_EQ(left->DraggingPointerId(), IEntity::EMPTY);
    // The mouse (-1) is a pointer like any other.
    h.PressWorld({0, 3, 0}, -1);
    EXPECT_EQ(router->GetPointerEventListener(-1), upper);
}

TEST_F(PointerRouting, AnEleventhFingerIsIgnoredUntilOneLifts) {
    std::vector<TestObject*> held;
    for (int i = 0; i < 11; ++i)
        held.push_back(
            Make<TestObject>("Held" + std::to_string(i), area.root, {-7.f + 1.3f * i, 1.5f, 0}, {1, 1}));
    h.Step();
    for (int i = 0; i < 11; ++i) Queue(h, InputEvent::Type::PointerDown, held[i]->Position(), 20 + i);
    h.Step();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(held[i]->DraggingPointerId(), 20 + i);
    EXPECT_EQ(held[10]->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_EQ(router->GetPointerEventListener(30), nullptr);
    Queue(h, InputEvent::Type::PointerUp, held[10]->Position(), 30);
    Queue(h, InputEvent::Type::PointerUp, held[3]->Position(), 23);
    h.Step();
    EXPECT_EQ(held[3]->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_EQ(held[4]->DraggingPointerId(), 24);
    h.PressWorld(held[10]->Position(), 30);
    EXPECT_EQ(held[10]->DraggingPointerId(), 30) << "a free slot takes the next finger";
}

// An object that declines every press and counts how often it was asked.
class Declining : public TestObject {
public:
    int asked = 0;
    IObject* OnPointerDown(Vector2, int) override {
        ++asked;
        return nullptr;
    }
};

TEST_F(PointerRouting, OfMoreThanTenObjectsAtAPointOnlyTheTenNearestAreAsked) {
    // At (4, -3): `declining` objects nearest the camera, and behind them one that would take the press.
    struct Case {
        int declining;
        bool farthestTakes;
    };
    for (const Case c : {Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.declining);
        std::vector<Declining*> near;
        TestObject* far = nullptr;
        h.BuildScene([&](engine::Scene&) {
            area = MakeArea();
            for (int i = 0; i < c.declining; ++i)
                near.push_back(Make<Declining>("Near" + std::to_string(i), area.root, {4, -3, -5.f + 0.5f * i}, {1, 1}));
            far = Make<TestObject>("Far", area.root, {4, -3, 5}, {1, 1});
        });
        h.Step();
        router = area.system->iInputSystem.get();
        h.PressWorld({4, -3, 0});
        for (Declining* d : near) EXPECT_EQ(d->asked, 1) << d->gameObject->name;
        if (c.farthestTakes) {
            EXPECT_EQ(router->GetPointerEventListener(0), far);
        } else {
            EXPECT_EQ(far->DraggingPointerId(), IEntity::EMPTY) << "the eleventh overlap is not seen";
            EXPECT_EQ(router->GetPointerEventListener(0), area.system->ScrollingListner());
        }
        h.Release();
    }
}

TEST_F(PointerRouting, APauseReleasesEveryHeldObjectSlotBySlot) {
    Queue(h, InputEvent::Type::PointerDown, {1.5f, 0, 0}, 1);
    Queue(h, InputEvent::Type::PointerDown, {-1.5f, 0, 0}, 0);
    h.Step();
    h.Step(20);  // long past a tap
    j.Take();
    h.Backend().Queue(InputEvent::Of(InputEvent::Type::Pause));
    h.Step();
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"Left.Released", "Right.Released"}));
    EXPECT_EQ(left->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_EQ(right->DraggingPointerId(), IEntity::EMPTY);
    EXPECT_EQ(router->GetPointerEventListener(0), nullptr);
    EXPECT_EQ(router->GetPointerEventListener(1), nullptr);
}

}  // namespace
}  // namespace interactiontest
