// Pictures of the splash in the middle of its intro video, taken by the real program: headless (where the
// video follows the virtual clock, so the moment is exact) and through a window on a virtual display; and
// the clip's chime coming out of the window program's sound device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appflow/SceneBuilder.h"
#include "backends/sdl/PixelImage.h"
#include "support/ProgramRun.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::ShellQuote;

// Pixels in a box of the 1080 x 1920 design (y from the top) that pass a test.
template <class Test>
int Count(const PixelImage& img, int x0, int y0, int x1, int y1, Test&& test) {
    const double k = img.width / 1080.0;
    int n = 0;
    for (int y = int(y0 * k); y < int(y1 * k); ++y)
        for (int x = int(x0 * k); x < int(x1 * k); ++x) {
            uint32_t p = img.At(x, y);
            n += test(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255));
        }
    return n;
}

// The owl's brown feathers, in the box where it stands once it has landed.
int OwlPixels(const PixelImage& img) {
    return Count(img, 220, 520, 860, 1160, [](int r, int g, int b) {
        return r >= 70 && r <= 160 && g <= 110 && b <= 110 && r - g >= 20;
    });
}

// Pixels of the name's line (below the owl) near a mode colour, on the left or the right of the middle.
int LetterPixels(const PixelImage& img, int family, bool left) {
    Color c = SceneBuilder::DefaultColors()[size_t(family)];
    int cr = int(c.r * 255), cg = int(c.g * 255), cb = int(c.b * 255);
    return Count(img, left ? 0 : 700, 1260, left ? 540 : 1080, 1500, [&](int r, int g, int b) {
        return std::abs(r - cr) + std::abs(g - cg) + std::abs(b - cb) < 40;
    });
}

class IntroScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lexmora-intro-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    PixelImage Load(const fs::path& file, int width) {
        std::string error;
        auto img = PixelImage::Load(file.string(), error);
        EXPECT_TRUE(img) << error;
        if (!img) return {};
        EXPECT_EQ(img->width, width);
        EXPECT_EQ(img->height, width * 16 / 9);
        return *img;
    }
    fs::path dir;
};

TEST_F(IntroScreenshot, HeadlessAtOneAndAHalfSecondsTheOwlHasLandedAndTheNameIsComing) {
    fs::path shot = dir / "intro.png";
    // Frame 90 is 89/60 s into the video: the owl stands, "L", "e" and "x" are there, "o", "r", "a" not yet.
    ProgramRun r = ProgramRun::Shell(ShellQuote(LEXMORA_EXE) +
                                     " --headless --scene SplashScene --frames 90 --screenshot " +
                                     ShellQuote(shot) + " --data-dir " + ShellQuote(dir / "data"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PixelImage img = Load(shot, 1080);
    if (img.width == 0) return;
    EXPECT_GT(OwlPixels(img), 50000) << "the owl";
    EXPECT_GT(LetterPixels(img, 0, true), 1000) << "the orange L";
    EXPECT_GT(LetterPixels(img, 1, true), 1000) << "the blue e";
    EXPECT_LT(LetterPixels(img, 5, false), 50) << "no pink o yet";
}

TEST_F(IntroScreenshot, WindowInTheMiddleOfTheClipShowsTheOwl) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The window plays on the real clock: under the sanitizer on a busy machine the 75 frames can pass
    // before the decoder has opened the clip, so the picture says nothing about the clip's middle.
    GTEST_SKIP() << "a real-clock window test; the optimised build runs it";
#endif
    fs::path shot = dir / "window.png";
    // 75 frames at 60 a second: about 1.25 s into the clip. The display's system libraries keep allocations
    // to the end; a sanitizer build must not count them.
    ProgramRun r =
        ProgramRun::Shell("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                          ShellQuote(LEXMORA_EXE) + " --scene SplashScene --frames 75 --screenshot " +
                          ShellQuote(shot) + " --data-dir " + ShellQuote(dir / "data"));
    if (r.output.find("no window") != std::string::npos)
        GTEST_SKIP() << "no window under xvfb-run: " << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PixelImage img = Load(shot, 540);
    if (img.width == 0) return;
    EXPECT_GT(OwlPixels(img), 20000 / 4) << "the owl, in the window's quarter-size picture";
}

TEST_F(IntroScreenshot, TheWindowProgramPlaysTheChimeThroughItsSoundDevice) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // SDL's disk driver: the sound device is a file, 44.1 kHz 16-bit stereo as the mixer opens it.
    fs::path sound = dir / "sound.raw";
    ProgramRun r = ProgramRun::Shell(
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + ShellQuote(sound) +
        " xvfb-run -a -s '-screen 0 1280x1024x24' " + ShellQuote(LEXMORA_EXE) +
        " --scene SplashScene --frames 120 --data-dir " + ShellQuote(dir / "data"));
    if (r.output.find("no window") != std::string::npos)
        GTEST_SKIP() << "no window under xvfb-run: " << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (!fs::exists(sound)) GTEST_SKIP() << "SDL has no disk sound driver here: " << r.output;
    std::ifstream in(sound, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    ASSERT_GT(samples.size(), 44100u * 2) << "a second of sound at least";
    int peak = 0;
    double energy = 0;
    for (int16_t v : samples) {
        peak = std::max(peak, std::abs(int(v)));
        energy += double(v) * v;
    }
    EXPECT_NEAR(20 * std::log10(peak / 32768.0), -12, 1.5) << "the chime, at its level";
    EXPECT_GT(20 * std::log10(std::sqrt(energy / double(samples.size())) / 32768.0), -45);
}

}  // namespace
}  // namespace engine
