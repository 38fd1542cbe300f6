// Pointer and key input as the frame loop reports it, driven through the harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineTestSupport.h"
#include "engine/Input.h"

using engine::Harness;
using engine::Input;
using engine::KeyCode;
using engine::Pointer;
using engine::Vector2;

namespace {

// The result points into the list that Input::Pointers() hands out, so the tests look a pointer up
// again after a harness call instead of keeping it. An id that is not in the list gives nullptr.
const Pointer* FindPointer(int id) {
    for (const auto& p : Input::Pointers())
        if (p.id == id) return &p;
    return nullptr;
}

// The first pointer over a press, a hold, a drag, a release and the frame after.
TEST(Input, FirstPointerFlagsFrameByFrame) {
    Harness h;
    struct Expect {
        const char* frame;
        bool down, up;
        Vector2 position;
    };
    const Vector2 a{100, 200}, b{300, 400};
    // Pairs an action with what must hold right after it. The harness calls move the frame on
    // themselves, which is why the Step after Press already reads as a hold, with the down flag
    // gone.
    std::vector<std::pair<std::function<void()>, Expect>> steps = {
        {[&] { h.Press(a); }, {"press", true, false, a}}, {[&] { h.Step(); }, {"hold", false, false, a}},
        {[&] { h.Drag(b); }, {"drag", false, false, b}},  {[&] { h.Release(); }, {"release", false, true, b}},
        {[&] { h.Step(); }, {"after", false, false, b}},
    };
    for (auto& [act, e] : steps) {
        act();
        SCOPED_TRACE(e.frame);
        EXPECT_EQ(Input::GetPointerDown(), e.down);
        EXPECT_EQ(Input::GetPointerUp(), e.up);
        EXPECT_EQ(Input::PointerPosition(), e.position);
        // GetPointer is checked here instead of in the table, and the release frame is left open:
        // neither branch takes it.
        std::string frame = e.frame;
        if (frame == "press" || frame == "hold" || frame == "drag") {
            EXPECT_TRUE(Input::GetPointer());
        } else if (frame == "after") {
            EXPECT_FALSE(Input::GetPointer());
        }
    }
}

TEST(Input, PointerPhasesAndIdsWithTwoFingers) {
    Harness h;
    h.Press({10, 10}, 0);
    h.Press({500, 500}, 1);
    ASSERT_EQ(Input::PointerCount(), 2);
    ASSERT_NE(FindPointer(0), nullptr);
    ASSERT_NE(FindPointer(1), nullptr);
    // Press is a frame of its own, so by the second one finger 0 has gone from Began to Stationary
    // while finger 1 is at Began.
    EXPECT_EQ(FindPointer(0)->phase, Pointer::Phase::Stationary);
    EXPECT_EQ(FindPointer(1)->phase, Pointer::Phase::Began);
    EXPECT_EQ(FindPointer(1)->position, (Vector2{500, 500}));
    EXPECT_FALSE(Input::GetPointerDown());  // the second finger is not the first pointer
    EXPECT_EQ(Input::PointerPosition(), (Vector2{10, 10}));

    h.Drag({600, 600}, 1);
    EXPECT_EQ(FindPointer(1)->phase, Pointer::Phase::Moved);
    EXPECT_EQ(Input::PointerPosition(), (Vector2{10, 10}));

    // The lifted finger stays in the list for the frame of its release, with phase Ended, so the
    // count falls from 2 to 1 after the next Step.
    h.Release(0);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(FindPointer(0)->phase, Pointer::Phase::Ended);
    EXPECT_EQ(FindPointer(1)->phase, Pointer::Phase::Stationary);

    h.Step();
    ASSERT_EQ(Input::PointerCount(), 1);
    EXPECT_EQ(Input::Pointers()[0].id, 1);
    EXPECT_FALSE(Input::GetPointer());  // the finger left over does not become the first pointer

    // A new finger, while no first pointer is held, is the first pointer.
    h.Press({50, 60}, 2);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), (Vector2{50, 60}));
    // Finger 1 was passed over as first pointer, so lifting it raises no up flag and finger 2
    // still counts as held.
    h.Release(1);
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_TRUE(Input::GetPointer());
}

TEST(Input, DuplicateDownAndStrayUpAreIgnored) {
    Harness h;
    h.Press({10, 10}, 0);
    h.Press({20, 20}, 0);  // already down
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerCount(), 1);
    h.Release({30, 30}, 5);  // never went down
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_TRUE(Input::GetPointer());
}

TEST(Input, BackKeyCountsInItsFrameOnly) {
    Harness h;
    h.PressBack();
    EXPECT_TRUE(Input::BackPressed());
    h.Step();
    EXPECT_FALSE(Input::BackPressed());
    h.PressKey(KeyCode::Escape);
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Escape counted as back in its own frame; by the frame of Return that is over.
    h.PressKey(KeyCode::Return);
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

TEST(Input, ComponentsSeeThePressInTheirUpdate) {
    enginetest::Journal j;
    Harness h;
    auto* p = enginetest::AddProbe(engine::GameObject::Create("Reader"), "R", j);
    std::vector<bool> downs;
    p->onUpdate = [&](enginetest::Probe&) { downs.push_back(Input::GetPointerDown()); };
    h.Step();
    h.Tap({1, 1});
    // Three Updates ran: the plain Step gives false, then Tap takes two frames, the press with
    // true and the release with false.
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}

}  // namespace
