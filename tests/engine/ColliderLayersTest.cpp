// Colliders kept by the layer of their object: a query finds the colliders on the layers it asks for,
// nearest first and then in creation order across layers, whenever and however their objects' layers were
// set; a copy of a layer is a plain number; a UI collider moved between two queries of one frame is found
// where it is now.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

std::vector<std::string> Names(const std::vector<BoxCollider2D*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->gameObject->name);
    return out;
}

constexpr int k3 = 1 << 3, k8 = 1 << 8, k9 = 1 << 9;

TEST(ColliderLayers, QueriesFollowTheLayersOfTheObjects) {
    Harness h;
    // Unit boxes on one spot at one depth: the order among them is the order they were made in.
    auto box = [](const char* name, int layer, bool layerFirst) {
        GameObject* g = GameObject::Create(name);
        if (layerFirst) g->layer = layer;
        auto* c = g->AddComponent<BoxCollider2D>();
        if (!layerFirst) g->layer = layer;
        return c;
    };
    BoxCollider2D* a = box("A", 8, true);
    BoxCollider2D* b = box("B", 9, false);
    box("C", 8, false);
    GameObject* copied = Instantiate(b->gameObject);
    copied->name = "B copy";
    auto at = [](int mask) { return Names(Physics2D::OverlapPointAll({0, 0}, mask)); };

    struct Step {
        const char* name;
        std::function<void()> change;
        int mask;
        std::vector<std::string> expected;
    };
    const Step steps[] = {
        {"as made", [] {}, k8 | k9, {"A", "B", "C", "B copy"}},
        {"one layer", [] {}, k9, {"B", "B copy"}},
        {"B onto layer 8", [&] { b->gameObject->layer = 8; }, k8, {"A", "B", "C"}},
        {"B and its copy on 8 and 9", [] {}, k8 | k9, {"A", "B", "C", "B copy"}},
        {"A onto a layer outside 0..31",
         [&] { a->gameObject->layer = 40; },
         Physics2D::AllLayers,
         {"B", "C", "B copy"}},
        {"A back, onto layer 3", [&] { a->gameObject->layer = 3; }, k3 | k8, {"A", "B", "C"}},
        {"a copy of a layer changes no object",
         [&] {
             auto layer = a->gameObject->layer;
             layer = 9;
             int plain = a->gameObject->layer;
             EXPECT_EQ(plain, 3);
             EXPECT_EQ(static_cast<int>(layer), 9);
         },
         k9,
         {"B copy"}},
        {"the copy destroyed", [&] { Destroy(copied); }, k9, {}},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(at(s.mask), s.expected) << s.name;
    }
    h.Step();
    EXPECT_EQ(at(Physics2D::AllLayers), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_NE(Physics2D::OverlapPoint({0, 0}, k3), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, k3)->gameObject->name, "A");
}

TEST(ColliderLayers, AUIColliderMovedBetweenTwoQueriesIsFoundWhereItIs) {
    Harness h;
    RectTransform* tile = nullptr;
    h.BuildScene([&](Scene&) {
        Canvas* canvas = testing::MakeCanvas();
        RectTransform* panel = testing::MakeUI("Panel", canvas->gameObject, {0, 0}, {1000, 1000});
        tile = testing::MakeUI("Tile", panel->gameObject, {0, 0}, {100, 100});
        tile->gameObject->AddComponent<BoxCollider2D>()->size = {100, 100};
    });
    h.Step();
    const Vector2 centre{540, 960}, right{840, 960};  // screen pixels of the 1080 x 1920 design
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(centre)), (std::vector<std::string>{"Tile"}));
    EXPECT_TRUE(Physics2D::OverlapPointAll(right).empty());
    tile->anchoredPosition = {300, 0};
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(right)), (std::vector<std::string>{"Tile"}));
    EXPECT_TRUE(Physics2D::OverlapPointAll(centre).empty());
    // Held at its parent's top right corner, it moves as soon as the parent's rectangle grows.
    tile->Place({1, 1}, {-50, -50}, {100, 100});
    const Vector2 corner{990, 1410}, grownCorner{990, 1710};
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(corner)), (std::vector<std::string>{"Tile"}));
    tile->ParentRect()->sizeDelta = {1000, 1600};
    EXPECT_TRUE(Physics2D::OverlapPointAll(corner).empty());
    EXPECT_EQ(Names(Physics2D::OverlapPointAll(grownCorner)), (std::vector<std::string>{"Tile"}));
}

}  // namespace
}  // namespace engine
