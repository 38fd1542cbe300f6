// The intro clip the build makes: it ends on its poster, spells the name in the mode colours on the home
// screen's background; and its maker stops with a message when it is given what it cannot use.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "appflow/SceneBuilder.h"
#include "platform/desktop/FfmpegVideoDecoder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kVideo = fs::path(LEXMORA_MEDIA_DIR) / "Video";

// RGB of a picture, rows from the top.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> px;  // 3 bytes a pixel
    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

Rgb LoadPng(const fs::path& file) {
    Rgb out;
    SDL_Surface* raw = IMG_Load(file.c_str());
    EXPECT_NE(raw, nullptr) << file << ": " << IMG_GetError();
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    out.width = s->w;
    out.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.px.insert(out.px.end(), row, row + s->w * 3);
    }
    SDL_FreeSurface(s);
    return out;
}

// The last picture of the clip, as the game's decoder gives it.
Rgb LastFrame(const fs::path& clip) {
    engine::VideoDecodeOptions o;
    o.dropLateFrames = false;
    engine::desktop::FfmpegVideoDecoder decoder(clip, o);
    std::shared_ptr<const engine::VideoFrame> last;
    for (double t = 0; t < 4; t += 1.0 / 30) {
        decoder.SetPlaybackTime(t);
        decoder.WaitForFrame(t, std::chrono::milliseconds(5000));
        if (auto pick = decoder.TakeFrame(t); pick.frame) last = pick.frame;
    }
    Rgb out;
    EXPECT_NE(last, nullptr) << "the clip decodes";
    if (!last) return out;
    out.width = last->width;
    out.height = last->height;
    for (int i = 0; i < last->width * last->height; ++i) {
        uint32_t p = last->pixels[size_t(i)];
        out.px.insert(out.px.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
    return out;
}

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
    for (int y = 0; y < last.height; ++y)
        for (int x = 0; x < last.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = poster.At(2 * x, 2 * y)[c] + poster.At(2 * x + 1, 2 * y)[c] +
                          poster.At(2 * x, 2 * y + 1)[c] + poster.At(2 * x + 1, 2 * y + 1)[c];
                difference += std::abs(sum / 4.0 - last.At(x, y)[c]);
            }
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
                if (std::abs(p[0] - Byte(c.r)) + std::abs(p[1] - Byte(c.g)) + std::abs(p[2] - Byte(c.b)) < 24)
                    ++count[size_t(f)];
            }
        }
        int best = -1;
        for (int f : families)
            if (count[size_t(f)] >= 6 && (best < 0 || count[size_t(f)] > count[size_t(best)])) best = f;
        if (best >= 0 && (seen.empty() || seen.back() != best)) seen.push_back(best);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 5, 6, 0})) << "L e x m o r a, one mode colour each";
}

#if defined(LEXMORA_MAKE_INTRO) && defined(LEXMORA_INTRO_FRAMES)

struct CommandRun {
    int exitCode = -1;
    std::string output;
};

CommandRun RunCommand(const std::string& command) {
    CommandRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

TEST(IntroClip, ItsMakerStopsWithAMessageAndWritesNothing) {
    struct Case {
        const char* what;
        std::string tool, emoji, palette;
        const char* mustMention;
    };
    const Case cases[] = {
        {"no frame drawer", "/nonexistent/intro_frames", LEXMORA_EMOJI_FONT, "FFB74D", "not a program"},
        {"a font that is not there", LEXMORA_INTRO_FRAMES, "/nonexistent/emoji.ttf", "FFB74D",
         "couldn't open the emoji font"},
        {"a colour that is not one", LEXMORA_INTRO_FRAMES, LEXMORA_EMOJI_FONT, "orange", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string tmpl = (fs::temp_directory_path() / "lexmora-intro-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        const fs::path out = tmpl;
        CommandRun r = RunCommand("bash " + Quote(LEXMORA_MAKE_INTRO) + " --frames-tool " + Quote(c.tool) +
                                  " --emoji " + Quote(c.emoji) + " --letters " + Quote(LEXMORA_LETTERS_FONT) +
                                  " --tagline " + Quote(LEXMORA_TAGLINE_FONT) + " --palette " +
                                  Quote(c.palette) + " --out " + Quote(out.string()));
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
