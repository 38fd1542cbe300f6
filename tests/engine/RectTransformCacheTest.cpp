// Rectangles worked out again only when what they come from changed: whatever changes (a parent's size or
// anchors, a new parent, a parent that gains or loses its RectTransform), the next query, in the same frame
// or after a frame's layout, gives the rectangle the anchors and sizes make now.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UITestSupport.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// A rectangle's size from its parent's, worked out here on its own.
Vector2 SizeIn(Vector2 parent, const RectTransform& rt) {
    return {parent.x * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x,
            parent.y * (rt.anchorMax.y - rt.anchorMin.y) + rt.sizeDelta.y};
}

TEST(RectTransformCache, EveryQueryGivesTheRectangleOfNow) {
    Harness h;
    RectTransform *outer = nullptr, *inner = nullptr, *leaf = nullptr, *other = nullptr;
    GameObject* bare = nullptr;  // an object with no RectTransform yet
    h.BuildScene([&](Scene&) {
        Canvas* canvas = testing::MakeCanvas();
        outer = testing::MakeUI("Outer", canvas->gameObject, {0, 0}, {800, 600});
        inner = testing::MakeUI("Inner", outer->gameObject, {0, 0}, {-100, -100});
        inner->anchorMin = {0, 0};
        inner->anchorMax = {1, 1};
        leaf = testing::MakeUI("Leaf", inner->gameObject, {0, 0}, {-10, 20});
        leaf->anchorMin = {0.25f, 0};
        leaf->anchorMax = {0.75f, 1};
        other = testing::MakeUI("Other", canvas->gameObject, {0, 0}, {300, 300});
        bare = GameObject::Create("Bare", canvas->gameObject);
    });
    h.Step();
    auto expectLeaf = [&](const std::string& what) {
        const Vector2 innerSize = SizeIn(SizeIn({outer->sizeDelta.x, outer->sizeDelta.y}, *outer), *inner);
        const Vector2 expected = SizeIn(innerSize, *leaf);
        EXPECT_EQ(leaf->Size(), expected) << what;
        Rect r = leaf->LocalRect();
        EXPECT_EQ(r.x, -expected.x * leaf->pivot.x) << what;
    };
    struct Change {
        const char* name;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"as built", [] {}},
        {"the outer rectangle's size",
         [&] {
             outer->sizeDelta = {1000, 700};
         }},
        {"the middle one's anchors",
         [&] {
             inner->anchorMax = {0.5f, 1};
         }},
        {"the leaf's own size and pivot",
         [&] {
             leaf->sizeDelta = {5, 5};
             leaf->pivot = {0, 1};
         }},
        {"the outer one again, back",
         [&] {
             outer->sizeDelta = {800, 600};
         }},
    };
    for (const Change& c : changes) {
        c.change();
        expectLeaf(std::string(c.name) + ", at once");
        h.Step();
        expectLeaf(std::string(c.name) + ", after a frame");
    }

    // A new parent: the leaf's rectangle comes from it.
    leaf->transform->SetParent(other->transform);
    EXPECT_EQ(leaf->Size(), SizeIn({300, 300}, *leaf));
    // A parent with no RectTransform gives no rectangle to stretch in; one added to it does at once.
    leaf->transform->SetParent(bare->transform);
    EXPECT_EQ(leaf->Size(), leaf->sizeDelta);
    RectTransform* added = RectTransform::Ensure(bare);
    added->sizeDelta = {400, 200};
    EXPECT_EQ(leaf->ParentRect(), added);
    EXPECT_EQ(leaf->Size(), SizeIn({400, 200}, *leaf));
    // And once that one has gone, none again.
    Destroy(added);
    h.Step();
    EXPECT_EQ(leaf->ParentRect(), nullptr);
    EXPECT_EQ(leaf->Size(), leaf->sizeDelta);
}

}  // namespace
}  // namespace engine
