// Pointers delivered to world objects through a camera's Physics2DRaycaster: the nearest collider's
// handler (found on it or above it) takes a press, keeps the finger until it lifts, gets drags once the
// finger has really moved; the UI and a switched-off event system keep their presses. And the camera's
// screen, viewport and world conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Physics2DRaycaster.h"

namespace engine {
namespace {

class Recorder : public Component, public IPointerHandler {
public:
    std::vector<std::string>* calls = nullptr;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        calls->push_back(gameObject->name + " " + what + " " + std::to_string(e.pointerId));
    }
};

class WorldPointers : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](Scene&) {
            camera = testing::MakeCamera(5, {0, 0, -50});
            raycaster = camera->gameObject->AddComponent<Physics2DRaycaster>();
            // An area with a handler; a box on it (z -1) with no handler of its own; a handler box in front.
            GameObject* area = Box("Area", nullptr, {0, 0, 0}, {10, 10});
            Handler(area);
            Box("Rock", area, {2, 0, -1}, {1, 1});
            Handler(Box("Front", nullptr, {-2, 0, -2}, {1, 1}));
            Box("Blocker", nullptr, {0, 3, -3}, {1, 1});
        });
        h.Step();
    }
    GameObject* Box(const std::string& name, GameObject* parent, Vector3 at, Vector2 size) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform->localPosition = at;
        g->AddComponent<BoxCollider2D>()->size = size;
        return g;
    }
    Recorder* Handler(GameObject* g) {
        auto* r = g->AddComponent<Recorder>();
        r->calls = &calls;
        return r;
    }
    std::vector<std::string> Take() {
        auto out = std::move(calls);
        calls.clear();
        return out;
    }

    Harness h;
    Camera* camera = nullptr;
    Physics2DRaycaster* raycaster = nullptr;
    std::vector<std::string> calls;
};

TEST_F(WorldPointers, APressGoesToTheHandlerOnOrAboveTheNearestCollider) {
    h.PressWorld({2, 0, 0}, 3);  // the rock, whose parent handles it
    h.PressWorld({-2, 0, 0}, 4);
    h.PressWorld({0, 3, 0}, 5);   // a collider with no handler on it or above: nobody
    h.PressWorld({4, 4, 0}, 6);   // outside the colliders of the front box: the area
    h.PressWorld({20, 0, 0}, 7);  // no collider at all
    EXPECT_EQ(Take(), (std::vector<std::string>{"Area down 3", "Front down 4", "Area down 6"}));
    EXPECT_EQ(raycaster->HandlerOf(5), nullptr);
}

TEST_F(WorldPointers, TheFingerStaysWithItsHandlerAndDragsBeginPastTheThreshold) {
    const Vector2 at = h.WorldToScreen({-2, 0, 0});
    h.Press(at, 1);
    h.Drag(at + Vector2{6, 0}, 1);  // under ten pixels: still a press
    h.Drag(at + Vector2{12, 0}, 1);
    h.Drag(at + Vector2{300, 0}, 1);  // off the box, still its finger
    h.Release(at + Vector2{900, 0}, 1);
    h.Drag(at, 1);  // after the release: nobody
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Front down 1", "Front drag 1", "Front drag 1", "Front up 1"}));
}

TEST_F(WorldPointers, TwoFingersEachKeepTheirOwnHandler) {
    h.Backend().Queue(InputEvent::Of(InputEvent::Type::PointerDown, 0, h.WorldToScreen({-2, 0, 0})));
    h.Backend().Queue(InputEvent::Of(InputEvent::Type::PointerDown, 1, h.WorldToScreen({3, 3, 0})));
    h.Step();
    h.Backend().Queue(InputEvent::Of(InputEvent::Type::PointerUp, 1, h.WorldToScreen({-2, 0, 0})));
    h.Backend().Queue(InputEvent::Of(InputEvent::Type::PointerUp, 0, h.WorldToScreen({3, 3, 0})));
    h.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front down 0", "Area down 1", "Area up 1", "Front up 0"}));
}

TEST_F(WorldPointers, TheUIAndASwitchedOffEventSystemKeepTheirPresses) {
    Canvas* canvas = testing::MakeCanvas();
    const Vector2 over = h.WorldToScreen({-2, 0, 0});
    testing::MakeImage("Panel", canvas->gameObject, over - Vector2{540, 960}, {100, 100});
    h.Tap(over);
    EXPECT_TRUE(Take().empty()) << "a press over a raycast target of the UI";
    Destroy(canvas->gameObject);
    h.Step();
    EventSystem::SetEnabled(false);
    h.Tap(over);
    EventSystem::SetEnabled(true);
    EXPECT_TRUE(Take().empty());
    h.Tap(over);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front down 0", "Front up 0"}));
}

TEST_F(WorldPointers, AHandlerSwitchedOffGetsNothingMoreAndALostReleaseIsMadeUp) {
    h.PressWorld({-2, 0, 0}, 2);
    auto* front = h.FindComponent<Recorder>("Front");
    front->SetEnabled(false);
    h.ReleaseWorld({-2, 0, 0}, 2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front down 2"}));
    front->SetEnabled(true);
    h.PressWorld({-2, 0, 0}, 2);
    h.PressWorld({-2, 0, 0}, 2);  // pressed again with no release in between
    EXPECT_EQ(Take(), (std::vector<std::string>{"Front down 2", "Front up 2", "Front down 2"}));
}

TEST(CameraViewport, ScreenViewportAndWorldConvertBothWays) {
    Harness h;
    Camera* cam = nullptr;
    h.BuildScene([&](Scene&) { cam = testing::MakeCamera(5, {3, 1, -50}); });
    EXPECT_EQ(cam->ScreenToViewportPoint({540, 480, 7}), (Vector3{0.5f, 0.25f, 7}));
    EXPECT_EQ(cam->ViewportToScreenPoint({1, 0.5f, 0}), (Vector3{1080, 960, 0}));
    const Vector3 world = cam->ViewportToWorldPoint({0.5f, 1, 0});
    EXPECT_FLOAT_EQ(world.x, 3);
    EXPECT_FLOAT_EQ(world.y, 6) << "the top edge is five units above the camera";
    const Vector3 back = cam->WorldToViewportPoint({3 - 5.625f / 2, 1, 0});
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.y, 0.5f, 1e-5);
}

}  // namespace
}  // namespace engine
