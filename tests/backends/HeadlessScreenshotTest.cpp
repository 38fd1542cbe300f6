// Screenshots on the headless backend: it keeps the last frame only when it has a frame writer, and hands
// that frame (at the screen's size) to the writer; with the software renderer as the writer a real PNG comes
// out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backends/sdl/PixelImage.h"
#include "backends/sdl/SoftwareCanvas.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "support/Harness.h"

namespace engine {
namespace {

// Each test puts one camera in a scene, steps a Harness, then asks the backend for a screenshot.
// The camera's background colour comes out as the clearColor of the frame's DrawList, so the
// colour a writer sees, or a pixel of the PNG, tells which frame was saved. A writer has to be set
// before the steps whose frame is wanted, since without one no frame is kept. The last test swaps
// the recording lambda for the software renderer and reads the file back.
Camera* MakeCamera(Color background) {
    GameObject* g = GameObject::Create("Main Camera");
    g->tag = "MainCamera";
    auto* cam = g->AddComponent<Camera>();
    cam->backgroundColor = background;
    return cam;
}

// A small 9:16 screen, so a size check can't pass by luck on the harness's default and the
// software renderer has few pixels to fill.
HarnessOptions SmallScreen() {
    HarnessOptions o;
    o.screen = {90, 160};
    return o;
}

TEST(HeadlessScreenshot, WithoutAWriterNoFrameIsBuiltAndTheReasonIsGiven) {
    Harness h;
    h.BuildScene([](Scene&) { MakeCamera(Color::FromHex(0x336699)); });
    h.Step(2);
    EXPECT_FALSE(h.Backend().WantsDrawList());
    std::string error;
    EXPECT_FALSE(h.Backend().SaveScreenshot("unused.png", error));
    EXPECT_NE(error.find("frame writer"), std::string::npos) << error;
}

TEST(HeadlessScreenshot, HandsTheLastFrameAtTheScreenSizeToTheWriter) {
    Harness h(SmallScreen());
    // The writer lambda below captures these locals by reference, so they have to stay in scope
    // for as long as the backend may call it.
    int calls = 0;
    Color seen;
    Vector2Int seenSize;
    std::string seenFile;
    h.Backend().SetFrameWriter(
        [&](const DrawList& frame, Vector2Int size, const std::string& file, std::string&) {
            ++calls;
            seen = frame.clearColor;
            seenSize = size;
            seenFile = file;
            return true;
        });
    std::string error;
    EXPECT_FALSE(h.Backend().SaveScreenshot("early.png", error)) << "nothing was drawn yet";
    EXPECT_EQ(error, "no frame was drawn");
    EXPECT_EQ(calls, 0);

    Camera* cam = nullptr;
    h.BuildScene([&](Scene&) { cam = MakeCamera(Color::FromHex(0x336699)); });
    h.Step();
    // The second step draws in another colour: a backend that kept its first frame would hand over
    // 0x336699 instead of 0xCC8800.
    cam->backgroundColor = Color::FromHex(0xCC8800);
    h.Step();
    EXPECT_EQ(calls, 0) << "frames are only kept, not drawn, until a screenshot is asked for";
    ASSERT_TRUE(h.Backend().SaveScreenshot("shot.png", error)) << error;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, Color::FromHex(0xCC8800));
    EXPECT_EQ(seenSize, (Vector2Int{90, 160}));
    EXPECT_EQ(seenFile, "shot.png");
}

TEST(HeadlessScreenshot, PassesTheWritersFailureOn) {
    Harness h;
    h.Backend().SetFrameWriter([](const DrawList&, Vector2Int, const std::string&, std::string& error) {
        // The writer's own message has to reach the caller unchanged, along with its false.
        error = "disk full";
        return false;
    });
    h.BuildScene([](Scene&) { MakeCamera(Color::White()); });
    h.Step();
    std::string error;
    EXPECT_FALSE(h.Backend().SaveScreenshot("shot.png", error));
    EXPECT_EQ(error, "disk full");
}

TEST(HeadlessScreenshot, TheSoftwareRendererWritesThePicture) {
    Harness h(SmallScreen());
    h.Backend().SetFrameWriter(&SoftwareCanvas::WriteFramePNG);
    h.BuildScene([](Scene&) { MakeCamera(Color::FromHex(0x336699)); });
    h.Step(2);
    auto file = h.DataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(h.Backend().SaveScreenshot(file.string(), error)) << error;
    auto picture = PixelImage::Load(file.string(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 90);
    EXPECT_EQ(picture->height, 160);
    // The middle of the 90 x 160 picture. The mask drops the top byte and leaves the 24 colour
    // bits to compare with the background.
    EXPECT_EQ(picture->At(45, 80) & 0xffffffu, 0x336699u);
}

}  // namespace
}  // namespace engine
