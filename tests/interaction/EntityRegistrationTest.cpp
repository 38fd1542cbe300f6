// Entities find the nearest interactive system above them, register and initialise once per system,
// follow their object's enabled state, move between systems, and stay out when they lack a collider or
// their system lacks a camera.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "engine/LayerMask.h"
#include "interaction/core/ID.h"
#include "interaction/core/IFilter.h"

namespace interactiontest {
namespace {

using engine::Harness;
using engine::LogType;

int CountLog(Harness& h, const std::string& exact) {
    int n = 0;
    for (auto& e : h.Log().Entries())
        if (e.message == exact) ++n;
    return n;
}

TEST(EntityRegistration, CreatingRegistersOnceWithInitAfterOnRegistered) {
    Harness h;
    Journal j;
    Area a;
    TestEntity* e = nullptr;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea();
        e = Make<TestEntity>("Rock", a.root, {1, 0, 0}, {1, 1}, &j);
    });
    EXPECT_EQ(j.Take(), (std::vector<std::string>{"Rock.OnRegistered", "Rock.Init"}));
    EXPECT_EQ(CountLog(h, "Registered and Initialized Rock"), 1);
    EXPECT_EQ(a.system->GetIEntityByInstanceId(e->GetInstanceID()), e);
    EXPECT_EQ(e->GetISystem(), a.system);
    EXPECT_EQ(e->gameObject->layer, engine::LayerMask::NameToLayer("Layer_8"));
    EXPECT_NE(e->audioSource.Get(), nullptr);

    h.Log().Clear();
    e->gameObject->SetActive(false);
    EXPECT_EQ(a.system->GetIEntityByInstanceId(e->GetInstanceID()), nullptr);
    e->gameObject->SetActive(true);
    EXPECT_EQ(CountLog(h, "UnRegistered Rock"), 1);
    EXPECT_EQ(CountLog(h, "Registered Rock"), 1);
    EXPECT_EQ(e->inits, 1) << "Init runs once per system";
    EXPECT_EQ(a.system->GetIEntityByInstanceId(e->GetInstanceID()), e);
}

TEST(EntityRegistration, TheNearestSystemAboveTakesTheEntity) {
    Harness h;
    Area outer, inner;
    TestEntity *high = nullptr, *deep = nullptr;
    h.BuildScene([&](engine::Scene&) {
        outer = MakeArea("Outer");
        inner = MakeArea("Inner", {10, 10}, 0, outer.root);
        high = Make<TestEntity>("High", outer.root, {}, {1, 1});
        GameObject* shelf = GameObject::Create("Shelf", inner.root);
        deep = Make<TestEntity>("Deep", shelf, {}, {1, 1});
    });
    EXPECT_EQ(high->GetISystem(), outer.system);
    EXPECT_EQ(deep->GetISystem(), inner.system);
    EXPECT_EQ(outer.system->GetIEntityByInstanceId(deep->GetInstanceID()), nullptr);
}

TEST(EntityRegistration, MovingToAnotherSystemInitialisesThereOnceAndBackWithoutInit) {
    Harness h;
    Area first, second;
    TestEntity* e = nullptr;
    h.BuildScene([&](engine::Scene&) {
        first = MakeArea("First");
        second = MakeArea("Second");
        e = Make<TestEntity>("Traveller", first.root, {}, {1, 1});
    });
    ASSERT_EQ(e->inits, 1);
    e->SetISystem(second.system);
    EXPECT_EQ(first.system->GetIEntityByInstanceId(e->GetInstanceID()), nullptr);
    EXPECT_EQ(second.system->GetIEntityByInstanceId(e->GetInstanceID()), e);
    EXPECT_EQ(e->inits, 2);
    e->SetISystem(first.system);
    EXPECT_EQ(e->inits, 2) << "the first system had initialised it already";
    e->SetISystem(nullptr);
    EXPECT_EQ(first.system->GetIEntityByInstanceId(e->GetInstanceID()), nullptr);
    EXPECT_EQ(e->GetISystem(), nullptr);
}

TEST(EntityRegistration, AnEntityWithoutSystemFindsOneWhenSetUnderNoParent) {
    Harness h;
    Area a;
    TestEntity* loose = nullptr;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea();
        loose = Make<TestEntity>("Loose", nullptr, {2, 1, 0}, {1, 1});
    });
    EXPECT_EQ(loose->GetISystem(), nullptr);
    // Put below a shelf of the area by hand: still unregistered until it looks for a system.
    GameObject* shelf = GameObject::Create("Shelf", a.root);
    shelf->transform->localPosition = {5, 5, 0};
    loose->transform->SetParent(shelf->transform, true);
    EXPECT_EQ(loose->GetISystem(), nullptr);
    loose->SetParent(nullptr);
    EXPECT_EQ(loose->GetISystem(), a.system);
    EXPECT_EQ(loose->transform->Parent(), a.root->transform);
    EXPECT_TRUE(Near(loose->transform->Position(), {2, 1, 0})) << "attaching keeps the world position";
}

TEST(EntityRegistration, MissingColliderOrCameraIsLoggedAndLeavesTheEntityOut) {
    Harness h;
    Area a;
    TestEntity *bare = nullptr, *blind = nullptr;
    GameObject* noCameraRoot = nullptr;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea();
        GameObject* g = GameObject::Create("Bare", a.root);
        bare = g->AddComponent<TestEntity>();
        noCameraRoot = GameObject::Create("Dark");
        noCameraRoot->AddComponent<engine::BoxCollider2D>()->size = {10, 10};
        noCameraRoot->AddComponent<InteractiveSystem>();
        blind = Make<TestEntity>("Blind", noCameraRoot, {}, {1, 1});
    });
    EXPECT_TRUE(h.Log().ContainsError("Bare has no box collider"));
    EXPECT_TRUE(h.Log().ContainsError("has no camera below it"));
    EXPECT_TRUE(h.Log().ContainsError("Blind is not registered"));
    h.Step();
    EXPECT_EQ(bare->inits, 0);
    EXPECT_EQ(blind->inits, 0);
    EXPECT_EQ(a.system->iEntities.size(), 1u) << "only the scroller made at start-up";
    // Pointers and frames go on without a crash.
    h.Tap(h.WorldToScreen({0, 0, 0}));
    h.Step(3);
}

TEST(EntityRegistration, BoundsOverlapAndPlacement) {
    Harness h;
    Area a;
    TestEntity *box = nullptr, *touching = nullptr, *crossing = nullptr;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea();
        box = Make<TestEntity>("Box", a.root, {0, 0, 0}, {2, 2});
        touching = Make<TestEntity>("Touching", a.root, {2, 0, 0}, {2, 2});
        crossing = Make<TestEntity>("Crossing", a.root, {1.5f, 1.5f, 0}, {2, 2});
    });
    EXPECT_FLOAT_EQ(box->Left(), -1);
    EXPECT_FLOAT_EQ(box->Right(), 1);
    EXPECT_FLOAT_EQ(box->Top(), 1);
    EXPECT_FLOAT_EQ(box->Bottom(), -1);
    EXPECT_FALSE(box->IsOverlapAABB(touching)) << "boxes that only touch along an edge";
    EXPECT_TRUE(box->IsOverlapAABB(crossing));
    EXPECT_TRUE(box->IsOverlapPoint({0.5f, -0.5f}));
    EXPECT_FALSE(box->IsOverlapPoint({1.5f, 0}));
    box->MainCollider()->offset = {0, 0.5f};
    Vector3 p = box->PositionAfterSettingBottom(3);
    EXPECT_FLOAT_EQ(p.y, 3 + 1 - 0.5f);
}

TEST(ObjectRegistration, TouchCollidersAreMadeOnLayer9AndLeavingForgetsThem) {
    Harness h;
    Area a;
    TestObject *made = nullptr, *given = nullptr;
    h.BuildScene([&](engine::Scene&) {
        a = MakeArea();
        made = Make<TestObject>("Made", a.root, {0, 0, 0}, {2, 1});
        made->MainCollider()->offset = {0.5f, 0};
        given = Make<TestObject>("Given", a.root, {3, 0, 0}, {1, 1});
        GameObject* touch = GameObject::Create("TouchCollider", given->gameObject);
        touch->AddComponent<engine::BoxCollider2D>()->size = {3, 3};
    });
    engine::BoxCollider2D* touch = made->TouchCollider();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->gameObject->name, "TouchCollider");
    EXPECT_EQ(touch->gameObject->layer, engine::LayerMask::NameToLayer("Layer_9"));
    EXPECT_EQ(touch->size, (Vector2{2, 1}));
    EXPECT_EQ(touch->offset, (Vector2{0.5f, 0}));
    EXPECT_EQ(given->TouchCollider()->size, (Vector2{3, 3})) << "the scene's own touch collider is used";
    // By touch-collider id: the scene made Given's before Made's was made at registration.
    EXPECT_EQ(Names(a.system->iObjects), (std::vector<std::string>{"Given", "Made"}));
    EXPECT_EQ(a.system->touchColliders.at(touch->GetInstanceID()), made);

    // The touch collider goes first, then its object leaves: no new collider, nothing left behind.
    engine::Destroy(given->TouchCollider()->gameObject);
    h.Step();
    given->gameObject->SetActive(false);
    EXPECT_EQ(given->transform->ChildCount(), 0);
    engine::Destroy(made->gameObject);
    h.Step();
    EXPECT_TRUE(a.system->iObjects.empty());
    EXPECT_TRUE(a.system->touchColliders.empty());
}

TEST(IFilterTest, MasksMatchSharedBits) {
    IFilter f;
    EXPECT_TRUE(f.IsEmpty());
    f.AddInteractors({ID::GROUND, ID::WALL});
    EXPECT_TRUE(f.IsMatch(16));
    EXPECT_TRUE(f.IsMatch(20));
    EXPECT_FALSE(f.IsMatch(ID::FRUIT));
    f.RemoveInteractors({ID::GROUND, ID::WALL});
    EXPECT_TRUE(f.IsEmpty());
    f.AddInteractors({ID::FRUIT});
    f.Reset();
    EXPECT_TRUE(f.IsEmpty());
}

TEST(InteractiveSystemTest, CameraSizeAndDepth) {
    engine::HarnessOptions o;
    o.screen = {300, 200};
    Harness h(o);
    Area a;
    h.BuildScene([&](engine::Scene&) { a = MakeArea(); });
    EXPECT_FLOAT_EQ(a.system->cameraSize.x, 15);
    EXPECT_FLOAT_EQ(a.system->cameraSize.y, 10);
    a.camera->transform->localPosition.z = 3;
    h.Step();
    EXPECT_FLOAT_EQ(a.camera->transform->localPosition.z, -50);
}

}  // namespace
}  // namespace interactiontest
