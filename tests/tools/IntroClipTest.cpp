// The intro clip the build makes: it ends on its poster, spells the name in the mode colours on the home
// screen's background; and its maker stops with a message when it is given what it cannot use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "appflow/SceneBuilder.h"
#include "backends/sdl/PixelImage.h"
#include "platform/desktop/FfmpegVideoDecoder.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::ShellQuote;

namespace {

const fs::path kVideo = fs::path(LEXMORA_MEDIA_DIR) / "Video";

// RGB of a picture, rows from the top.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> px;  // 3 bytes a pixel
    // No range check, so a caller must know the picture's size. In a picture 1080 wide, (540, 100)
    // starts at byte (100 * 1080 + 540) * 3 = 325620.
    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

// Pixels of 0xAARRGGBB, rows from the top, as RGB.
Rgb FromArgb(int width, int height, const std::vector<uint32_t>& pixels) {
    Rgb out;
    out.width = width;
    out.height = height;
    out.px.reserve(pixels.size() * 3);
    // The casts keep the low byte of each shift, and alpha is dropped: 0xFFFFB74D becomes FF, B7,
    // 4D.
    for (uint32_t p : pixels) out.px.insert(out.px.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    return out;
}

Rgb LoadPng(const fs::path& file) {
    std::string error;
    auto img = engine::PixelImage::Load(file.string(), error);
    // Not fatal, as this function returns a value; the empty picture it gives on failure then
    // stops the test at its size assertion.
    EXPECT_TRUE(img) << error;
    return img ? FromArgb(img->width, img->height, img->pixels) : Rgb{};
}

// The last picture of the clip, as the game's decoder gives it.
Rgb LastFrame(const fs::path& clip) {
    engine::VideoDecodeOptions o;
    o.dropLateFrames = false;
    engine::desktop::FfmpegVideoDecoder decoder(clip, o);
    std::shared_ptr<const engine::VideoFrame> last;
    // Time moves on by a thirtieth of a second up to 4 s, with a wait for the decoder at each
    // step. A step that brings no frame leaves last as it was, so past the end of the clip it
    // still holds the final picture. A clip longer than 4 s would not be followed to its end.
    for (double t = 0; t < 4; t += 1.0 / 30) {
        decoder.SetPlaybackTime(t);
        decoder.WaitForFrame(t, std::chrono::milliseconds(5000));
        if (auto pick = decoder.TakeFrame(t); pick.frame) last = pick.frame;
    }
    EXPECT_NE(last, nullptr) << "the clip decodes";
    if (!last) return {};
    return FromArgb(
        last->width, last->height,
        std::vector<uint32_t>(last->pixels.begin(), last->pixels.begin() + last->width * last->height));
}

// Rounds to the nearest level: 0.82 is 209.1 and gives 209. v is taken to lie between 0 and 1.
int Byte(float v) {
    return int(std::lround(v * 255));
}

TEST(IntroClip, EndsOnItsPoster) {
    const Rgb poster = LoadPng(kVideo / "intro-poster.png");
    const Rgb last = LastFrame(kVideo / "intro.webm");
    ASSERT_EQ(poster.width, 1080);
    ASSERT_EQ(poster.height, 1920);
    ASSERT_EQ(last.width, 540);
    ASSERT_EQ(last.height, 960);
    // The poster at the clip's size (each 2 x 2 block averaged) against the clip's last picture.
    double difference = 0;
    // The asserted sizes are exactly two to one, which keeps 2 * x + 1 and 2 * y + 1 inside the
    // poster: 1079 and 1919 at most.
    for (int y = 0; y < last.height; ++y)
        for (int x = 0; x < last.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = poster.At(2 * x, 2 * y)[c] + poster.At(2 * x + 1, 2 * y)[c] +
                          poster.At(2 * x, 2 * y + 1)[c] + poster.At(2 * x + 1, 2 * y + 1)[c];
                difference += std::abs(sum / 4.0 - last.At(x, y)[c]);
            }
    // The mean over 540 * 960 * 3 = 1555200 channel values, in levels of 255; the limit leaves
    // room for the small losses of video coding.
    EXPECT_LT(difference / (last.width * last.height * 3), 4.0)
        << "the still the splash shows after the clip";
}

TEST(IntroClip, SpellsTheNameInTheModeColoursOnTheHomeBackground) {
    const Rgb poster = LoadPng(kVideo / "intro-poster.png");
    ASSERT_EQ(poster.width, 1080);
    const auto colours = SceneBuilder::DefaultColors();
    // The home screen's background: its mode colour (6), most of the way to white.
    const engine::Color home = engine::Color::Lerp(colours[6], engine::Color::White(), 0.82f);
    const uint8_t* top = poster.At(540, 100);
    EXPECT_NEAR(top[0], Byte(home.r), 2);
    EXPECT_NEAR(top[1], Byte(home.g), 2);
    EXPECT_NEAR(top[2], Byte(home.b), 2);

    // Across the name's line, the colour most columns of each letter show, left to right.
    const std::vector<int> families = {0, 1, 2, 3, 5, 6};
    std::vector<int> seen;
    for (int x = 0; x < poster.width; ++x) {
        std::vector<int> count(colours.size(), 0);
        for (int y = 1290; y < 1470; ++y) {
            const uint8_t* p = poster.At(x, y);
            for (int f : families) {
                auto& c = colours[size_t(f)];
                // The three channel differences are added: 8 + 8 + 7 = 23 still matches, 8 + 8 + 8
                // = 24 doesn't.
                if (std::abs(p[0] - Byte(c.r)) + std::abs(p[1] - Byte(c.g)) + std::abs(p[2] - Byte(c.b)) < 24)
                    ++count[size_t(f)];
            }
        }
        int best = -1;
        // Fewer than 6 matching pixels of the column's 180 make no winner, which leaves out gaps
        // and stray pixels; on a tie the lower index stays.
        for (int f : families)
            if (count[size_t(f)] >= 6 && (best < 0 || count[size_t(f)] > count[size_t(best)])) best = f;
        // Only a change of winner is added, and columns without one are passed over: 0, 0, none,
        // 0, 1, 1 gives 0, 1. Two neighbouring letters of one colour would therefore merge into
        // one entry.
        if (best >= 0 && (seen.empty() || seen.back() != best)) seen.push_back(best);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 5, 6, 0})) << "L e x m o r a, one mode colour each";
}

#if defined(LEXMORA_MAKE_INTRO) && defined(LEXMORA_INTRO_FRAMES)

TEST(IntroClip, ItsMakerStopsWithAMessageAndWritesNothing) {
    struct Case {
        const char* what;
        std::string tool, emoji, palette;
        const char* mustMention;
    };
    // Each case spoils one argument and leaves the others usable, so a failure points to that one.
    const Case cases[] = {
        {"no frame drawer", "/nonexistent/intro_frames", LEXMORA_EMOJI_FONT, "FFB74D", "not a program"},
        {"a font that is not there", LEXMORA_INTRO_FRAMES, "/nonexistent/emoji.ttf", "FFB74D",
         "couldn't open the emoji font"},
        {"a colour that is not one", LEXMORA_INTRO_FRAMES, LEXMORA_EMOJI_FONT, "orange", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string tmpl = (fs::temp_directory_path() / "lexmora-intro-test.XXXXXX").string();
        // mkdtemp writes the name it made over the X's, so it needs the string's own buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        const fs::path out = tmpl;
        ProgramRun r = ProgramRun::Shell("bash " + ShellQuote(LEXMORA_MAKE_INTRO) + " --frames-tool " +
                                         ShellQuote(c.tool) + " --emoji " + ShellQuote(c.emoji) +
                                         " --letters " + ShellQuote(LEXMORA_LETTERS_FONT) + " --tagline " +
                                         ShellQuote(LEXMORA_TAGLINE_FONT) + " --palette " +
                                         ShellQuote(c.palette) + " --out " + ShellQuote(out.string()));
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(c.mustMention), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(out / "Video" / "intro.webm"));
        EXPECT_FALSE(fs::exists(out / "Video" / "intro-poster.png"));
        std::error_code ec;
        fs::remove_all(out, ec);
    }
}

#endif

}  // namespace
