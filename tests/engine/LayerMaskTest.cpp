// Layer names: the built-in ones, the user layers' default names, renaming, and masks from names.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "engine/LayerMask.h"

namespace engine {
namespace {

// The names are kept in static state that outlives a test, so the defaults are put back after each
// test, also when an assertion ended it early.
class LayerNames : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::ResetNames(); }
};

TEST_F(LayerNames, BuiltInAndUserLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Layer_8"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Layer_9"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Layer_31"), 31);
    // Layer 3 has no default name of this form, and a name that no layer carries gives -1.
    EXPECT_EQ(LayerMask::NameToLayer("Layer_3"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Layer_9");
    EXPECT_EQ(LayerMask::LayerToName(6), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // A name without a layer adds no bit: 256 for layer 8 and 512 for layer 9 make 768.
    EXPECT_EQ(LayerMask::GetMask({"Layer_8", "Layer_9", "Nothing"}), (1 << 8) | (1 << 9));
}

TEST_F(LayerNames, RenamingUserLayersOnly) {
    Harness h;  // for the log
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Stickers"));
    EXPECT_EQ(LayerMask::NameToLayer("Stickers"), 12);
    // The new name replaces the default one, which then finds nothing until the reset below.
    EXPECT_EQ(LayerMask::NameToLayer("Layer_12"), -1);
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Screen"));
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_FALSE(LayerMask::SetLayerName(13, "Stickers")) << "two layers of one name";
    EXPECT_TRUE(h.Log().ContainsError("already called \"Stickers\""));
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Layer_12"), 12);
}

}  // namespace
}  // namespace engine
