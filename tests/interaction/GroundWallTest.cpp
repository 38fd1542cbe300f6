// Grounds, surfaces and walls: the depth an object gets from where it stands on the ground, settling on
// a surface, and the fall down a wall onto the first surface that takes the object, or to the wall's
// foot when none does. Objects are dropped with real pointer events on the headless backend.
#include <gtest/gtest.h>

#include <cmath>

#include "InteractionTestSupport.h"
#include "interaction/core/ID.h"
#include "interaction/entities/IEGround.h"
#include "interaction/entities/IEGroundSurface.h"
#include "interaction/entities/IEWall.h"
#include "interaction/entities/IOFruit.h"

namespace interactiontest {
namespace {

using engine::Harness;

int Count(const std::vector<std::string>& calls, const std::string& what) {
    int n = 0;
    for (auto& c : calls) n += c == what;
    return n;
}

// Presses the object where it is, moves the finger so that the object's centre comes to `to`, waits for
// it to follow and lets go.
void DropAt(Harness& h, IObject* o, Vector3 to) {
    const Vector3 from = o->Position();
    h.PressWorld(from);
    h.DragWorld(to, 0, 6);
    h.Step(90);
    h.ReleaseWorld(to);
}

class GroundDepth : public ::testing::Test {
protected:
    // A ground at z 0, 20 x 10 (bottom edge at y -5), depth 5.
    void Build(float depth = 5, Vector2 placedCollider = {20, 10}, float height = 10) {
        h.BuildScene([&](engine::Scene&) {
            Area a = MakeArea("Room", {30, 10});
            ground = Make<IEGround>("Floor", a.root, {0, 0, 0}, placedCollider);
            ground->width = 20;
            ground->height = height;
            ground->depth = depth;
            a.system->mainGround = ground;
            fruit = Make<IOFruit>("Apple", a.root, {0, 3, 0}, {1, 1});
            fruit->onReleaseFilter.AddInteractors({ID::GROUND});
        });
        h.Step();
    }
    Harness h;
    IEGround* ground = nullptr;
    IOFruit* fruit = nullptr;
};

TEST_F(GroundDepth, LowerObjectsStandInFront) {
    Build();
    EXPECT_FLOAT_EQ(ground->StartZ(), -5);
    struct Case {
        float bottomAboveEdge;
        float z;
    } cases[] = {{0.001f, -5}, {4, -3}, {8, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottomAboveEdge);
        DropAt(h, fruit, {0, -5 + c.bottomAboveEdge + 0.5f, 0});
        EXPECT_NEAR(fruit->Position().z, c.z, 2e-3);
        EXPECT_NEAR(fruit->Bottom(), -5 + c.bottomAboveEdge, 2e-3)
            << "the ground leaves it where it was dropped";
    }
    EXPECT_GT(h.Log().Count("Apple handled By Floor"), 2);
}

TEST_F(GroundDepth, AnObjectReachingBelowTheEdgeIsRefused) {
    Build();
    fruit->SetPosition({0, -4.51f, 7});
    fruit->OnReleased();
    EXPECT_FLOAT_EQ(fruit->Position().z, 7) << "refused: nothing changes";
    fruit->SetPosition({0, -4.5f, 7});
    fruit->OnReleased();
    EXPECT_FLOAT_EQ(fruit->Position().z, -5);
}

TEST_F(GroundDepth, ADepthOfZeroTakesThePlacedColliderHeight) {
    Build(0, {20, 8});
    EXPECT_FLOAT_EQ(ground->depth, 8);
    EXPECT_FLOAT_EQ(ground->StartZ(), -8);
    EXPECT_FLOAT_EQ(ground->Height(), 10) << "then the collider takes the ground's own size";
}

TEST_F(GroundDepth, AGroundWithoutHeightGivesItsFrontDepth) {
    Build(5, {20, 10}, 0);
    fruit->SetPosition({0, 0.5f, 3});
    ASSERT_TRUE(ground->OnHandleInteractee(fruit));
    EXPECT_TRUE(std::isfinite(fruit->Position().z));
    EXPECT_FLOAT_EQ(fruit->Position().z, -5);
    EXPECT_FLOAT_EQ(ground->GetZOrder(3), -5);
}

// A shelf 4 x 1 at (0, 0) (top edge 0.5), objects standing 0.2 above it at local z -1; in front of a wall
// (wall z 2, depth 3, bottom edge -5) with a lower shelf at y -3 and the main ground at the bottom.
class Shelves : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](engine::Scene&) {
            Area a = MakeArea("Room", {30, 10});
            wall = Make<IEWall>("Wall", a.root, {0, 0, 2}, {1, 1});
            wall->width = 30;
            wall->height = 10;
            wall->depth = 3;
            ground = Make<IEGround>("Floor", a.root, {0, -4.5f, 1}, {30, 1});
            ground->width = 30;
            ground->height = 1;
            ground->depth = 1;
            shelf = Make<IEGroundSurface>("Shelf", a.root, {0, 0, 0}, {4, 1});
            shelf->localY = 0.2f;
            shelf->localZ = -1;
            lower = Make<IEGroundSurface>("LowShelf", a.root, {1.5f, -3, 0}, {2, 0.5f});
            // An entity of the surface kind bits that is no surface: the ray passes it by.
            Make<TestEntity>("Sign", a.root, {2, -1.5f, 0}, {1, 0.5f})->id = ID::GROUNDSURFACE;
            object = Make<TestObject>("Toy", a.root, {-2, 3.5f, 0}, {1, 1}, &j);
        });
        h.Step();
        j.Take();
    }
    Harness h;
    Journal j;
    IEWall* wall = nullptr;
    IEGround* ground = nullptr;
    IEGroundSurface *shelf = nullptr, *lower = nullptr;
    TestObject* object = nullptr;
};

TEST_F(Shelves, AnObjectSunkIntoASurfaceSlidesUpWithoutASound) {
    object->onReleaseFilter.AddInteractors({ID::GROUNDSURFACE});
    DropAt(h, object, {-1, 0.3f, 0});  // bottom at -0.2: inside the shelf
    EXPECT_EQ(object->transform->Parent(), shelf->transform) << "attached to the shelf";
    ASSERT_TRUE(h.StepUntil([&] { return !object->IsMoving(); }));
    EXPECT_NEAR(object->Bottom(), 0.7f, 1e-3) << "standing localY above the top edge";
    EXPECT_NEAR(object->LocalPosition().z, -1, 1e-5);
    EXPECT_NEAR(object->Position().x, -1, 2e-3);
    EXPECT_EQ(Count(j.Take(), "Toy.GroundHit"), 0);
}

TEST_F(Shelves, AnObjectReachingBelowASurfaceIsRefused) {
    object->onReleaseFilter.AddInteractors({ID::GROUNDSURFACE});
    object->SetPosition({-1, -0.1f, 0});  // bottom at -0.6, below the shelf's bottom edge -0.5
    object->OnReleased();
    EXPECT_NE(object->transform->Parent(), shelf->transform);
    EXPECT_FALSE(object->IsMoving());
}

struct FallCase {
    const char* name;
    float x;
    bool takesSurfaces;
    const char* lands;  // the surface it ends on; nullptr: the wall's foot
};

TEST_F(Shelves, AnObjectLetGoInFrontOfTheWallFallsOntoTheFirstSurfaceThatTakesIt) {
    const FallCase cases[] = {
        {"above the shelf", -1, true, "Shelf"},
        {"beside the shelf, above the low shelf and a sign", 2.2f, true, "LowShelf"},
        {"surfaces not in its filter: past the main ground to the foot", -1, false, nullptr},
        {"over nothing but the main ground", -2.5f, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        object->transform->SetParent(wall->transform->Parent(), true);
        object->onReleaseFilter = IFilter();
        object->onReleaseFilter.AddInteractors({ID::WALL, ID::GROUND});
        if (c.takesSurfaces) object->onReleaseFilter.AddInteractors({ID::GROUNDSURFACE});
        j.Take();
        h.Log().Clear();
        DropAt(h, object, {c.x, 3.5f, 0});
        ASSERT_TRUE(h.StepUntil([&] { return !object->IsMoving(); }));
        EXPECT_EQ(Count(j.Take(), "Toy.GroundHit"), 1) << "one ground-hit sound at the first bounce";
        if (c.lands) {
            IEGroundSurface* s = std::string(c.lands) == "Shelf" ? shelf : lower;
            EXPECT_EQ(object->transform->Parent(), s->transform);
            EXPECT_NEAR(object->Bottom(), s->Top() + s->localY, 1e-3);
            EXPECT_NEAR(object->Position().x, c.x, 2e-3) << "straight down";
            EXPECT_TRUE(h.Log().Contains(std::string("Toy handled by ") + c.lands));
        } else {
            EXPECT_EQ(object->transform->Parent(), wall->transform->Parent());
            const float r = wall->Bottom() - object->Bottom();
            EXPECT_GE(r, 0);
            EXPECT_LE(r, 0.5f);
            EXPECT_NEAR(object->Position().z, 2 - 3 - r, 1e-4) << "just in front of the wall";
            EXPECT_FALSE(h.Log().Contains("Toy handled by Floor")) << "the main ground is never chosen";
        }
    }
}

TEST_F(Shelves, TheWallRefusesAnObjectReachingBelowItsFoot) {
    object->onReleaseFilter.AddInteractors({ID::WALL});
    object->SetPosition({-1, -5.2f, 0});
    EXPECT_FALSE(wall->OnHandleInteractee(object));
    object->SetPosition({-1, -4.4f, 0});
    EXPECT_TRUE(wall->OnHandleInteractee(object));
}

}  // namespace
}  // namespace interactiontest
