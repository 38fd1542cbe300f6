// Every scene the program lists opens, from the command line, into a screen that shows something: the
// real program, headless, drawing its last frame with the software renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "backends/sdl/PixelImage.h"
#include "support/ProgramRun.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;

// What one scene showed after a second and a half.
struct Opened {
    std::string scene;
    ProgramRun run;
    std::string pictureError;
    size_t colours = 0;
    double commonestShare = 1;  // of the frame's pixels, the most common colour's
};

Opened Open(const std::string& scene, const fs::path& dir) {
    Opened o;
    o.scene = scene;
    const fs::path shot = dir / (scene + ".png");
    o.run = ProgramRun::Lexmora({"--headless", "--seed", "1", "--data-dir", (dir / scene).string(), "--scene",
                                 scene, "--frames", "90", "--screenshot", shot.string()});
    auto image = PixelImage::Load(shot.string(), o.pictureError);
    if (!image) return o;
    std::map<uint32_t, size_t> counts;
    for (uint32_t p : image->pixels) ++counts[p];
    size_t commonest = 0;
    for (auto& [colour, n] : counts) commonest = std::max(commonest, n);
    o.colours = counts.size();
    o.commonestShare = double(commonest) / double(image->pixels.size());
    return o;
}

TEST(ProgramScenes, EveryListedSceneOpensIntoADrawnScreenWithoutErrors) {
    const fs::path dir = fs::temp_directory_path() / ("lexmora-scenes-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(std::random_device{}()));
    fs::create_directories(dir);

    const ProgramRun list = ProgramRun::Lexmora({"--list-scenes"});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    const std::vector<std::string> scenes = list.Lines();
    ASSERT_GE(scenes.size(), 10u) << list.output;
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "SplashScene"), scenes.end());

    // A few programs at a time.
    std::vector<Opened> opened;
    for (size_t from = 0; from < scenes.size(); from += 4) {
        std::vector<std::future<Opened>> batch;
        for (size_t i = from; i < std::min(from + 4, scenes.size()); ++i)
            batch.push_back(std::async(std::launch::async, Open, scenes[i], dir));
        for (auto& f : batch) opened.push_back(f.get());
    }

    for (const Opened& o : opened) {
        SCOPED_TRACE("--scene " + o.scene);
        EXPECT_EQ(o.run.exitCode, 0) << o.run.output;
        for (const std::string& line : o.run.Lines()) {
            EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
            EXPECT_NE(line.rfind("exception: ", 0), 0u) << line;
        }
        ASSERT_EQ(o.pictureError, "") << o.run.output;
        // A screen of panels, pictures and words: many colours, none covering nearly everything.
        EXPECT_GT(o.colours, 50u) << "a blank or flat screen";
        EXPECT_LT(o.commonestShare, 0.85) << "one colour fills the screen";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace engine
