// What a release does: the tap test (within 14 frames, without moving), then the release chain that
// offers the object to the entities under it (close depths nearest first, the rest in depth order),
// and the hover tracking while an object is dragged.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/core/ID.h"

namespace interactiontest {
namespace {

using engine::Harness;
using engine::InputEvent;

// Builds small scenes, plays finger input frame by frame and checks how objects answer, mostly
// through a journal of lines such as "Carrier.Released". The tap table runs one press and release
// per row on a new scene, the release fixture stacks entities under one object and compares the
// order of offers, and the hover fixture keeps an object held while dragging it onto a wall and
// off again. The journal is emptied after set-up, so later reads hold only what the test's own
// input caused. Offers cuts the ".Offered " lines down to the names before the first dot, keeping
// their order.
std::vector<std::string> Offers(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.find(".Offered ") != std::string::npos) out.push_back(c.substr(0, c.find('.')));
    return out;
}

struct TapCase {
    const char* name;
    int framesHeld;  // between the press and the release; 0: both in one frame
    float moveBy;    // world units the finger moves before lifting
    bool isStatic;
    // The object's answer when it is tapped. If a movable object answers false, the release goes
    // on to the chain, so that row expects a tap and an offer; a static object that declines is
    // still not offered.
    bool tapResult;
    bool tapped;   // OnTap asked and the release ends there
    bool offered;  // the release chain ran (the pad under the object was offered it)
};

TEST(TapTest, ShortStillPressesAreTaps) {
    // The rows sit on both sides of each limit: 14 frames is still a tap and 15 is not, and a move
    // of 0.33 turns a movable object's tap into a drop. A static object ignores the move but not
    // the time.
    const TapCase cases[] = {
        {"press and release in one frame", 0, 0, false, true, true, false},
        {"released on the 14th frame", 14, 0, false, true, true, false},
        {"released on the 15th frame", 15, 0, false, true, false, true},
        {"moved a third of a unit", 5, 0.33f, false, true, false, true},
        {"tap declined by the object", 3, 0, false, false, true, true},
        {"static, held long", 20, 0, true, true, false, false},
        {"static, finger moved", 5, 0.33f, true, true, true, false},
        {"static, tap declined", 3, 0, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and journal for each row, so taps and offers cannot carry over from the row
        // before.
        Harness h;
        Journal j;
        TestObject* obj = nullptr;
        h.BuildScene([&](engine::Scene&) {
            Area a = MakeArea();
            Make<TestEntity>("Pad", a.root, {0, 0, 1}, {3, 3}, &j)->id = ID::GROUND;
            obj = Make<TestObject>("Thing", a.root, {0, 0, 0}, {1, 1}, &j);
            obj->onReleaseFilter.AddInteractors({ID::GROUND});
            obj->SetStatic(c.isStatic);
            obj->tapResult = c.tapResult;
        });
        h.Step();
        j.Take();
        if (c.framesHeld == 0) {
            // Both events are queued before the one step, so press and release are handled in the
            // same frame. The helpers in the other branch cannot do this, as each takes a frame of
            // its own.
            Queue(h, InputEvent::Type::PointerDown, {0, 0, 0}, 0);
            Queue(h, InputEvent::Type::PointerUp, {0, 0, 0}, 0);
            h.Step();
        } else {
            h.PressWorld({0, 0, 0});
            if (c.moveBy > 0) h.DragWorld({c.moveBy, 0, 0});
            // The release's own frame counts, and so does the drag's if there is one. Held 14
            // frames without moving waits 13 and lifts on the 14th; held 5 with a move waits 5 - 1
            // - 1 = 3.
            const int wait = c.framesHeld - 1 - (c.moveBy > 0 ? 1 : 0);
            h.Step(wait);
            h.ReleaseWorld({c.moveBy, 0, 0});
        }
        const auto calls = j.Take();
        EXPECT_EQ(obj->taps, c.tapped ? 1 : 0);
        EXPECT_EQ(Offers(calls).size(), c.offered ? 1u : 0u);
        if (c.isStatic) {
            EXPECT_TRUE(Near(obj->Position(), {0, 0, 0})) << "a static object never moves";
        }
    }
}

class ReleaseChain : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](engine::Scene&) {
            Area a = MakeArea();
            // All under the drop point; the depth differences decide the grouping.
            farLow = Make<TestEntity>("FarLow", a.root, {3, 0, 0}, {6, 2}, &j);
            // Only 0.03 deeper than FarLow, so the two count as close and distance decides: 0.2
            // from the drop point against 3. By depth alone FarLow would come first.
            nearLow = Make<TestEntity>("NearLow", a.root, {0.2f, 0, 0.03f}, {2, 2}, &j);
            wrongKind = Make<TestEntity>("WrongKind", a.root, {0, 0, 0.2f}, {2, 2}, &j);
            // Nearer to the drop point than NearLow, but its depth of 0.5 keeps it out of the
            // close group, so it is offered last.
            high = Make<TestEntity>("High", a.root, {0.1f, 0, 0.5f}, {2, 2}, &j);
            aside = Make<TestEntity>("Aside", a.root, {5, 4, 0}, {1, 1}, &j);
            drop = Make<TestObject>("Drop", a.root, {0, 0, 0}, {1, 1}, &j);
        });
        // Aside gets an accepted id, so only its position can keep it out of the offers. WrongKind
        // lies under the drop point, so only its id can.
        for (TestEntity* e : {farLow, nearLow, high, aside}) e->id = ID::GROUND;
        wrongKind->id = ID::FRUIT;
        drop->onReleaseFilter.AddInteractors({ID::GROUND, ID::WALL});
        h.Step();
        j.Take();
    }
    // Holds the drop still for a while (no tap) and lets go.
    std::vector<std::string> HoldAndRelease() {
        h.PressWorld({0, 0, 0});
        // Longer than the 14 frames of a tap, so the release has to reach the chain.
        h.Step(20);
        h.ReleaseWorld({0, 0, 0});
        return j.Take();
    }

    Harness h;
    Journal j;
    TestEntity *farLow = nullptr, *nearLow = nullptr, *wrongKind = nullptr, *high = nullptr, *aside = nullptr;
    TestObject* drop = nullptr;
};

TEST_F(ReleaseChain, CloseDepthsAreOfferedNearestFirstTheRestInDepthOrder) {
    EXPECT_EQ(Offers(HoldAndRelease()), (std::vector<std::string>{"NearLow", "FarLow", "High"}));
    EXPECT_EQ(drop->taps, 0);
    // The object began at depth 0, so this value shows that the drag depth was kept and not put
    // back.
    EXPECT_FLOAT_EQ(drop->Position().z, InteractiveSystem::DRAG_Z_ORDER)
        << "nobody took it: it stays as dropped";
}

TEST_F(ReleaseChain, TheFirstEntityThatHandlesItEndsTheWalk) {
    // FarLow is second in the order: NearLow must be asked first and decline, and High must no
    // longer be asked.
    farLow->handles = true;
    EXPECT_EQ(Offers(HoldAndRelease()), (std::vector<std::string>{"NearLow", "FarLow"}));
    EXPECT_TRUE(h.Log().Contains("Drop handled By FarLow (interactiontest::TestEntity)"));
}

TEST_F(ReleaseChain, AnEmptyFilterOffersNothing) {
    // The same entities still lie under the object, so this shows that an empty filter accepts
    // nothing rather than everything.
    drop->onReleaseFilter.Reset();
    EXPECT_TRUE(Offers(HoldAndRelease()).empty());
}

class Hover : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](engine::Scene&) {
            Area a = MakeArea();
            wall = Make<TestEntity>("Wall", a.root, {3, 0, 0}, {1, 1});
            carrier = Make<TestObject>("Carrier", a.root, {0, 0, 0}, {1, 1}, &j);
        });
        wall->id = ID::WALL;
        carrier->HoverFilter().AddInteractors({ID::WALL});
        h.Step();
        // The carrier stays pressed from here on; the tests only drag it, and lift the finger when
        // they want the hover to end.
        h.PressWorld({0, 0, 0});
        j.Take();
    }
    // Drags the carrier to x and waits until it has arrived.
    void CarryTo(float x) {
        h.DragWorld({x, 0, 0}, 0, 5);
        h.Step(60);
    }
    int Count(const std::vector<std::string>& calls, const std::string& what) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), "Carrier." + what));
    }

    Harness h;
    Journal j;
    TestEntity* wall = nullptr;
    TestObject* carrier = nullptr;
};

TEST_F(Hover, EnterOnceStayWhileOverExitWhenOff) {
    CarryTo(3);
    auto calls = j.Take();
    EXPECT_EQ(Count(calls, "HoverEnter Wall"), 1);
    // Staying is asked again and again while the boxes overlap. The exact number depends on how
    // soon the carrier gets there within the 60 frames, so only a lower bound is checked.
    EXPECT_GT(Count(calls, "HoverStay Wall"), 10);
    EXPECT_EQ(carrier->HoverInteractor(), wall);
    CarryTo(-3);
    calls = j.Take();
    EXPECT_EQ(Count(calls, "HoverExit Wall"), 1);
    EXPECT_EQ(carrier->HoverInteractor(), nullptr);
    // Not asked to stay once the boxes were apart.
    auto exitAt = std::find(calls.begin(), calls.end(), "Carrier.HoverExit Wall");
    // With no exit in the journal this range would be empty and the count 0 anyway; the check for
    // one exit above gives it its meaning.
    EXPECT_EQ(std::count(exitAt, calls.end(), "Carrier.HoverStay Wall"), 0);
}

TEST_F(Hover, DecliningToStayExitsAndAReleaseEndsTheHover) {
    carrier->hoverStayResult = false;
    CarryTo(3);
    auto calls = j.Take();
    EXPECT_GE(Count(calls, "HoverExit Wall"), 1);
    // The carrier remains over the wall after each refusal, so it may enter again and be refused
    // again. Enters and exits therefore pair up, except for one open enter if a hover is on at
    // this moment.
    EXPECT_EQ(Count(calls, "HoverEnter Wall"),
              Count(calls, "HoverExit Wall") + (carrier->HoverInteractor() ? 1 : 0));

    carrier->hoverStayResult = true;
    // Gives the carrier time to enter again if the last refusal had just ended the hover; from now
    // on it agrees to stay.
    h.Step(2);
    ASSERT_EQ(carrier->HoverInteractor(), wall);
    j.Take();
    h.ReleaseWorld({3, 0, 0});
    calls = j.Take();
    auto released = std::find(calls.begin(), calls.end(), "Carrier.Released");
    // Both checks must stop the test, because the line after the release is dereferenced next.
    ASSERT_NE(released, calls.end());
    ASSERT_NE(released + 1, calls.end());
    EXPECT_EQ(*(released + 1), "Carrier.HoverExit Wall");
    EXPECT_EQ(carrier->HoverInteractor(), nullptr);
}

}  // namespace
}  // namespace interactiontest
