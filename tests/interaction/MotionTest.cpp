// Easing curves, the vector helpers and MoveTo's routine: steps, waits, the ground-hit sound, the
// finish action, moves that replace each other, and moves that would never get anywhere.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "engine/Time.h"
#include "interaction/library/EasingFunction.h"
#include "interaction/library/LerpFunction.h"
#include "interaction/library/Vector2Extension.h"
#include "interaction/library/Vector3Extension.h"

namespace interactiontest {
namespace {

using engine::Harness;
using Library::EasingFunction;
using Library::LerpFunction;
using Library::Extensions::Vector2Extension;
using Library::Extensions::Vector3Extension;

struct CurveCase {
    const char* name;
    float (*curve)(float, float, float);
    float start, end, value, expected;
};

TEST(EasingFunctionTest, CurvesAtTheirEndsAndMiddle) {
    const CurveCase cases[] = {
        {"linear start", &EasingFunction::Linear, 0, 10, 0, 0},
        {"linear middle", &EasingFunction::Linear, 0, 10, 0.5f, 5},
        {"linear end", &EasingFunction::Linear, 0, 10, 1, 10},
        {"quadratic out start", &EasingFunction::EaseOutQuad, 20, 0, 0, 20},
        {"quadratic out middle", &EasingFunction::EaseOutQuad, 20, 0, 0.5f, 5},
        {"quadratic out end", &EasingFunction::EaseOutQuad, 20, 0, 1, 0},
        {"cubic out start", &EasingFunction::EaseOutCubic, 0, 8, 0, 0},
        {"cubic out middle", &EasingFunction::EaseOutCubic, 0, 8, 0.5f, 7},
        {"cubic out end", &EasingFunction::EaseOutCubic, 0, 8, 1, 8},
        {"bounce out start", &EasingFunction::EaseOutBounce, 2, 6, 0, 2},
        {"bounce out first touch", &EasingFunction::EaseOutBounce, 2, 6, 1 / 2.75f, 6},
        {"bounce out middle", &EasingFunction::EaseOutBounce, 2, 6, 0.5f, 2 + 4 * 0.765625f},
        {"bounce out end", &EasingFunction::EaseOutBounce, 2, 6, 1, 6},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve(c.start, c.end, c.value), c.expected, 1e-5) << c.name;
}

TEST(VectorExtensionTest, ReplaceComponentsAndLerpAlongACurve) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extension::SetX(v, 9), (Vector3{9, 2, 3}));
    EXPECT_EQ(Vector3Extension::SetY(v, 9), (Vector3{1, 9, 3}));
    EXPECT_EQ(Vector3Extension::SetZ(v, 9), (Vector3{1, 2, 9}));
    EXPECT_EQ(Vector3Extension::SetXYZ(v, 7, 8, 9), (Vector3{7, 8, 9}));
    EXPECT_EQ(Vector2Extension::SetY({1, 2}, 5), (Vector2{1, 5}));
    EXPECT_EQ(Vector2Extension::SetXY({1, 2}, 5, 6), (Vector2{5, 6}));

    const Vector3 from{0, 0, 0}, to{4, 8, -4};
    EXPECT_EQ(Vector3Extension::Lerp(from, to, 0.25f, &EasingFunction::Linear), (Vector3{1, 2, -1}));
    EXPECT_EQ(Vector3Extension::Lerp(from, to, 1.7f, &EasingFunction::Linear), to);
    EXPECT_EQ(Vector3Extension::Lerp(from, to, -0.2f, &EasingFunction::Linear), from);
    EXPECT_EQ(Vector2Extension::Lerp({20, 0}, {0, 20}, 0.5f, &EasingFunction::EaseOutQuad), (Vector2{5, 15}));
}

class Move : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](engine::Scene&) {
            Area a = MakeArea();
            GameObject* holder = GameObject::Create("Holder", a.root);
            holder->transform->localPosition = {2, 0, 0};
            obj = Make<TestObject>("Mover", holder, {0, 0, 0}, {1, 1}, &j);
        });
        h.Step();
        j.Take();
    }
    // Runs frames until the move ends; returns the number of positions written (the first at once).
    int RunToEnd(int maxFrames = 600) {
        int writes = 1;
        while (obj->IsMoving() && writes < maxFrames) {
            h.Step();
            ++writes;
            if (groundHitAt == 0 && !j.calls.empty()) groundHitAt = writes;
        }
        return writes;
    }

    Harness h;
    Journal j;
    TestObject* obj = nullptr;
    int groundHitAt = 0;
};

TEST_F(Move, TheGroundHitMotionWrites35PositionsAndHitsTheGroundAtThe14th) {
    auto motion = LerpFunction::GetGroundHitFunction();
    int finishedAt = 0, writes = 0;
    motion->OnFinish = [&](IObject* o) {
        EXPECT_EQ(o, obj);
        finishedAt = writes + 1;
    };
    obj->MoveTo({2, -3, 0}, motion);
    ASSERT_TRUE(obj->IsMoving());
    writes = 1;
    while (obj->IsMoving() && writes < 100) {
        finishedAt = 0;
        h.Step();
        ++writes;
        if (groundHitAt == 0 && !j.calls.empty()) groundHitAt = writes;
        if (finishedAt) break;
    }
    EXPECT_EQ(writes, 35);
    EXPECT_EQ(finishedAt, 35);
    EXPECT_EQ(groundHitAt, 14);
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"Mover.GroundHit"}));
    EXPECT_TRUE(Near(obj->Position(), {2, -3, 0}));
}

TEST_F(Move, WithoutAMotionItIsLinearAtFiveTimesTheFrameTime) {
    h.Step();                // the first frame has no frame time
    obj->MoveTo({5, 0, 0});  // from x = 2, in steps of 5/60 of the way
    h.Step(6);
    EXPECT_NEAR(obj->Position().x, 3.5f, 1e-4);
    EXPECT_LE(RunToEnd(), 8);
    EXPECT_TRUE(Near(obj->Position(), {5, 0, 0}));
}

TEST_F(Move, StepsWaitTheirSecondsAndLocalMovesSetZAtOnce) {
    obj->MoveTo({1, 1, 3}, LerpFunction::GetLerpFunction(&EasingFunction::Linear, 0.25f, 0.5f), true);
    EXPECT_FLOAT_EQ(obj->LocalPosition().z, 3) << "z is set before the move";
    EXPECT_TRUE(Near(obj->LocalPosition(), {0, 0, 3}));
    h.StepSeconds(1.0);
    EXPECT_TRUE(Near(obj->LocalPosition(), {0.5f, 0.5f, 3}));
    h.StepSeconds(1.0);
    EXPECT_FALSE(obj->IsMoving());
    EXPECT_TRUE(Near(obj->Position(), {3, 1, 3}));
}

TEST_F(Move, AMoveThatWouldNeverGetThereArrivesAtOnce) {
    // Only the first frame has been run: no frame time, so a move without a motion has no step either.
    ASSERT_EQ(engine::Time::DeltaTime(), 0.f);
    obj->MoveTo({4, 4, 0});
    EXPECT_FALSE(obj->IsMoving());
    EXPECT_TRUE(Near(obj->Position(), {4, 4, 0}));
    for (float step : {0.f, -0.5f}) {
        SCOPED_TRACE(step);
        int finished = 0;
        auto motion = LerpFunction::GetLerpFunction(&EasingFunction::Linear, step);
        motion->OnFinish = [&](IObject*) { ++finished; };
        const Vector3 target{obj->Position().x + 1, 2, 0};
        obj->MoveTo(target, motion);
        EXPECT_FALSE(obj->IsMoving());
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(Near(obj->Position(), target));
    }
    auto bounce = LerpFunction::GetLerpFunction(&EasingFunction::EaseOutBounce, 0);
    bounce->playGroundHitSound = true;
    obj->MoveTo({0, 0, 0}, bounce);
    h.Step(2);
    EXPECT_FALSE(obj->IsMoving());
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"Mover.GroundHit"}));
}

TEST_F(Move, ANewMoveOrAPickUpStopsTheOneUnderWayAndAFinishMayChainTheNext) {
    obj->MoveTo({10, 0, 0}, LerpFunction::GetLerpFunction(&EasingFunction::Linear, 0.01f));
    h.Step(5);
    obj->MoveTo({2, 4, 0}, LerpFunction::GetLerpFunction(&EasingFunction::Linear, 0.5f));
    h.Step(3);
    EXPECT_FALSE(obj->IsMoving());
    EXPECT_TRUE(Near(obj->Position(), {2, 4, 0}));

    auto first = LerpFunction::GetLerpFunction(&EasingFunction::Linear, 1);
    first->OnFinish = [](IObject* o) {
        o->MoveTo({-2, 0, 0}, LerpFunction::GetLerpFunction(&EasingFunction::Linear, 0.5f));
    };
    obj->MoveTo({2, 0, 0}, first);
    h.Step();  // the first move arrives; its finish action starts the next
    EXPECT_TRUE(obj->IsMoving()) << "the chained move is under way";
    h.Step(3);
    EXPECT_TRUE(Near(obj->Position(), {-2, 0, 0}));

    obj->MoveTo({6, 0, 0}, LerpFunction::GetLerpFunction(&EasingFunction::Linear, 0.01f));
    h.Step(2);
    h.PressWorld(obj->Position());
    EXPECT_FALSE(obj->IsMoving()) << "picking up stops the move";
}

}  // namespace
}  // namespace interactiontest
