// Which colliders overlap a given collider: itself left out, touching edges counted, triggers and
// layers as the contact filter says, smaller world z first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

// The expected names are compared as a whole vector, so a row fixes the order of the results as
// well as which colliders are let through.
struct FilterCase {
    const char* name;
    ContactFilter2D filter;
    std::vector<std::string> expected;
};

TEST(OverlapCollider, FindsTheOthersAsTheFilterAllows) {
    Harness h;
    BoxCollider2D* probe = nullptr;
    h.BuildScene([&](Scene&) {
        auto box = [](const char* name, Vector3 at, int layer) {
            GameObject* g = GameObject::Create(name);
            g->layer = layer;
            g->transform->localPosition = at;
            return g->AddComponent<BoxCollider2D>();
        };
        // Probe covers -0.5 to 0.5 on both axes. Touching starts at x = 0.5 and shares just that
        // edge; Apart starts at 2.5. By z the overlapping boxes rank Front -1, Touching 0.5,
        // Sensor 1, Behind 2.
        probe = box("Probe", {0, 0, 0}, 8);
        box("Behind", {0.5f, 0, 2}, 8);
        box("Front", {-0.5f, 0, -1}, 9);
        box("Touching", {1, 0, 0.5f}, 8);
        box("Apart", {3, 0, 0}, 8);
        box("Sensor", {0, 0.5f, 1}, 8)->isTrigger = true;
        box("Off", {0, 0, 0}, 8)->SetEnabled(false);
    });
    ContactFilter2D all;
    all.NoFilter();
    ContactFilter2D layer8;
    // Triggers are let in by hand, because a default filter leaves them out, as the first case
    // shows. Front is on layer 9, so the mask drops it.
    layer8.useTriggers = true;
    layer8.SetLayerMask(1 << 8);
    const FilterCase cases[] = {
        {"no triggers by default", ContactFilter2D{}, {"Front", "Touching", "Behind"}},
        {"everything", all, {"Front", "Touching", "Sensor", "Behind"}},
        {"one layer", layer8, {"Touching", "Sensor", "Behind"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (auto* col : Physics2D::OverlapCollider(probe, c.filter)) names.push_back(col->gameObject->name);
        EXPECT_EQ(names, c.expected) << c.name;
    }
    // A disabled probe overlaps nothing, even under the filter that accepts everything.
    probe->SetEnabled(false);
    EXPECT_TRUE(Physics2D::OverlapCollider(probe, all).empty());
}

}  // namespace
}  // namespace engine
