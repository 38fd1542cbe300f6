// Collider queries: points, areas, rays and segments, filtered by layer, nearest first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "support/Harness.h"

namespace engine {
namespace {

// A column of unit boxes at y = 0, 2, 4 on layers 8, 9, 8 (z 0, -1, 1), a trigger on layer 10 at y = 6,
// a box turned 45 degrees at x = 5 and a disabled box at x = -5.
class Colliders : public ::testing::Test {
protected:
    void SetUp() override {
        h.BuildScene([&](Scene&) {
            Box("A", {0, 0, 0}, 8);
            Box("B", {0, 2, -1}, 9);
            Box("C", {0, 4, 1}, 8);
            Box("Trigger", {0, 6, 0}, 10)->isTrigger = true;
            Box("Turned", {5, 0, 0}, 8)->transform->localRotation = 45;
            Box("Off", {-5, 0, 0}, 8)->SetEnabled(false);
        });
    }
    BoxCollider2D* Box(const std::string& name, Vector3 at, int layer) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->transform->localPosition = at;
        return g->AddComponent<BoxCollider2D>();
    }
    static std::vector<std::string> Names(const std::vector<BoxCollider2D*>& v) {
        std::vector<std::string> out;
        for (auto* c : v) out.push_back(c->gameObject->name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& v) {
        std::vector<std::string> out;
        for (auto& hit : v) out.push_back(hit.collider->gameObject->name);
        return out;
    }
    Harness h;
};

constexpr int kAll = Physics2D::AllLayers;
constexpr int k8 = 1 << 8, k9 = 1 << 9, k10 = 1 << 10;

TEST_F(Colliders, PointAndAreaQueriesByLayer) {
    struct Case {
        const char* name;
        std::function<std::vector<BoxCollider2D*>()> query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"point in A", [] { return Physics2D::OverlapPointAll({0.2f, 0.3f}, kAll); }, {"A"}},
        {"point in A, other layer", [] { return Physics2D::OverlapPointAll({0.2f, 0.3f}, k9); }, {}},
        {"point between boxes", [] { return Physics2D::OverlapPointAll({0, 1}, kAll); }, {}},
        {"on the corner of A", [] { return Physics2D::OverlapPointAll({0.5f, 0.5f}, kAll); }, {"A"}},
        {"disabled box", [] { return Physics2D::OverlapPointAll({-5, 0}, kAll); }, {}},
        {"trigger", [] { return Physics2D::OverlapPointAll({0, 6}, k10); }, {"Trigger"}},
        // The turned box reaches 0.707 along the axes but not into its old corners.
        {"turned box, along the axis", [] { return Physics2D::OverlapPointAll({5.65f, 0}, kAll); }, {"Turned"}},
        {"turned box, old corner", [] { return Physics2D::OverlapPointAll({5.45f, 0.45f}, kAll); }, {}},
        {"area over the column, by z", [] { return Physics2D::OverlapAreaAll({-1, -1}, {1, 5}, kAll); }, {"B", "A", "C"}},
        {"area, layer 8 only", [] { return Physics2D::OverlapAreaAll({-1, -1}, {1, 5}, k8); }, {"A", "C"}},
        {"area, two layers", [] { return Physics2D::OverlapAreaAll({1, 7}, {-1, 1}, k9 | k10); }, {"B", "Trigger"}},
        {"turned box against a box that misses its corner",
         [] { return Physics2D::OverlapBoxAll({5.7f, 0.7f}, {0.3f, 0.3f}, 0, kAll); }, {}},
        {"box turned to touch it",
         [] { return Physics2D::OverlapBoxAll({5.6f, 0.0f}, {0.3f, 0.3f}, 45, kAll); }, {"Turned"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(c.query()), c.expected) << c.name;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}, kAll)->gameObject->name, "B");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}, k8), nullptr);
}

TEST_F(Colliders, RaysAndSegmentsNearestFirst) {
    struct Case {
        const char* name;
        std::function<std::vector<RaycastHit2D>()> query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"down from above", [] { return Physics2D::RaycastAll({0, 10}, {0, -1}, 100, kAll); }, {"Trigger", "C", "B", "A"}},
        {"down, layer 8", [] { return Physics2D::RaycastAll({0, 10}, {0, -1}, 100, k8); }, {"C", "A"}},
        {"down, too short", [] { return Physics2D::RaycastAll({0, 10}, {0, -1}, 6, kAll); }, {"Trigger", "C"}},
        {"up from below", [] { return Physics2D::RaycastAll({0, -3}, {0, 1}, 100, kAll); }, {"A", "B", "C", "Trigger"}},
        {"starting inside B", [] { return Physics2D::RaycastAll({0, 2}, {0, -1}, 100, kAll); }, {"B", "A"}},
        {"no direction: what is there", [] { return Physics2D::RaycastAll({0, 4.2f}, {0, 0}, 0, kAll); }, {"C"}},
        {"sideways into the turned box", [] { return Physics2D::RaycastAll({0, 0.1f}, {1, 0}, 100, kAll); }, {"A", "Turned"}},
        {"segment from C to A", [] { return Physics2D::LinecastAll({0.1f, 4}, {0.1f, 0}, kAll); }, {"C", "B", "A"}},
        {"segment stopping short of A", [] { return Physics2D::LinecastAll({0.1f, 4}, {0.1f, 1}, kAll); }, {"C", "B"}},
        {"diagonal segment missing everything", [] { return Physics2D::LinecastAll({1, 1}, {3, 3}, kAll); }, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(c.query()), c.expected) << c.name;

    auto hit = Physics2D::Raycast({0, 10}, {0, -2}, 100, k9);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject->name, "B");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    auto seg = Physics2D::Linecast({0, 10}, {0, 0}, k8);
    ASSERT_TRUE(seg);
    EXPECT_NEAR(seg.fraction, (10 - 4.5f) / 10, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({3, 10}, {0, -1}, 100, kAll));
}

TEST_F(Colliders, RaysIntoAFixedBufferKeepTheNearestInTheSameOrder) {
    // Stacked at (9, 0) in z 3, -2, 1, -2: the two at -2 keep their creation order.
    for (const auto& [name, z] : {std::pair{"S1", 3.f}, {"S2", -2.f}, {"S3", 1.f}, {"S4", -2.f}}) Box(name, {9, 0, z}, 8);
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
    };
    const Case cases[] = {
        {"no direction, a stack", {9, 0}, {0, 0}, 500},
        {"down from above", {0, 10}, {0, -1}, 100},
        {"down, too short", {0, 10}, {0, -1}, 6},
        {"a miss", {3, 10}, {0, -1}, 100},
    };
    for (const auto& c : cases) {
        const std::vector<RaycastHit2D> all = Physics2D::RaycastAll(c.origin, c.direction, c.distance, kAll);
        for (size_t capacity : {0u, 2u, 10u}) {
            std::vector<RaycastHit2D> buffer(capacity);
            const int n = Physics2D::RaycastNonAlloc(c.origin, c.direction, buffer, c.distance, kAll);
            buffer.resize(static_cast<size_t>(n));
            std::vector<RaycastHit2D> expected(all.begin(), all.begin() + std::min(all.size(), capacity));
            EXPECT_EQ(Names(buffer), Names(expected)) << c.name << ", room for " << capacity;
            for (size_t i = 0; i < buffer.size(); ++i) {
                EXPECT_EQ(buffer[i].distance, expected[i].distance);
                EXPECT_EQ(buffer[i].fraction, expected[i].fraction);
            }
        }
    }
    std::vector<RaycastHit2D> two(2);
    ASSERT_EQ(Physics2D::RaycastNonAlloc({9, 0}, {0, 0}, two, 500, kAll), 2);
    EXPECT_EQ(Names(two), (std::vector<std::string>{"S2", "S4"})) << "nearest first, equal z in creation order";
}

TEST_F(Colliders, TriggersCanBeLeftOut) {
    Physics2D::queriesHitTriggers = false;
    auto names = Names(Physics2D::RaycastAll({0, 10}, {0, -1}, 100, kAll));
    Physics2D::queriesHitTriggers = true;
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(Colliders, ScaleAndOffsetMoveTheBox) {
    auto* a = h.Find("A")->GetComponent<BoxCollider2D>();
    a->offset = {2, 0};
    a->transform->localScale = {2, 1, 1};
    // Offset 2 local units = 4 world units; width 2 world units: x from 3 to 5.
    Rect b = a->Bounds();
    EXPECT_NEAR(b.x, 3, 1e-4f);
    EXPECT_NEAR(b.width, 2, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0}, k8), a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, k8), nullptr);
}

}  // namespace
}  // namespace engine
