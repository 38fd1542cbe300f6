// The desktop's video decoder on the intro clip the build makes: every picture at its time, the sound
// in the output's format, late pictures skipped on a real clock, and files it refuses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/desktop/FfmpegVideoDecoder.h"

namespace fs = std::filesystem;
using engine::VideoDecodeOptions;
using engine::VideoDecoder;
using engine::VideoFrame;
using engine::desktop::FfmpegVideoDecoder;

namespace {

// Decodes a short clip the way a player would: set the playback time, wait for the worker, take
// the picture that is due and read the sound. The first test walks past the end of the clip in
// steps of a 60th of a second with skipping off, so each picture and the whole sound can be
// compared with known values. The second starts two seconds in with skipping on and looks at the
// counters. The last hands over files that are not video and expects a failure with a reason, not
// a picture or an endless wait.
const fs::path kIntro = fs::path(LEXMORA_MEDIA_DIR) / "Video" / "intro.webm";
// An upper limit for a stuck worker, not a delay: a wait ends as soon as the decoder has its
// answer.
constexpr auto kPatience = std::chrono::milliseconds(5000);

// Picture times are whole milliseconds, so they are rounded the same way here: picture 1 is at
// 0.033, not 0.0333..., and picture 2 at 0.067. The exact comparison below relies on this.
double IntroFrameTime(int k) {
    return std::llround(k * 1000.0 / 30.0) / 1000.0;
}

VideoDecodeOptions Options(bool dropLate, int rate = 48000, int channels = 2) {
    VideoDecodeOptions o;
    o.sound = {rate, channels};
    o.dropLateFrames = dropLate;
    // An arbitrary mark; the test checks that it comes back on each picture.
    o.stream = 42;
    return o;
}

TEST(FfmpegVideoDecoder, DecodesEveryPictureAndTheSoundOfTheIntro) {
    ASSERT_TRUE(fs::is_regular_file(kIntro)) << "the build makes " << kIntro;
    FfmpegVideoDecoder decoder(kIntro, Options(false));
    std::vector<std::shared_ptr<const VideoFrame>> frames;
    std::vector<int16_t> sound, chunk(800 * 2);
    // Runs a second past the 2.5 s of the clip, so that the decoder reaches its end and the
    // remaining sound is read out.
    for (double t = 0; t < 3.5; t += 1.0 / 60) {
        decoder.SetPlaybackTime(t);
        ASSERT_TRUE(decoder.WaitForFrame(t, kPatience)) << "at " << t;
        auto pick = decoder.TakeFrame(t);
        EXPECT_EQ(pick.passedOver, 0) << "at " << t;
        // The steps are twice as frequent as the pictures, so many of them have no new picture to
        // give.
        if (pick.frame) frames.push_back(pick.frame);
        // The output would read a frame's worth of sound (48000 / 60 sample frames).
        if (auto stream = decoder.Sound()) {
            size_t n = stream->Read(chunk.data(), 800);
            // Read counts sample frames, and each holds a left and a right sample, hence twice as
            // many values.
            sound.insert(sound.end(), chunk.begin(), chunk.begin() + long(n) * 2);
        }
    }
    EXPECT_EQ(decoder.GetStatus(), VideoDecoder::Status::Finished);
    EXPECT_TRUE(decoder.Problem().empty()) << decoder.Problem();
    auto info = decoder.Info();
    EXPECT_EQ(info.width, 540);
    EXPECT_EQ(info.height, 960);
    EXPECT_DOUBLE_EQ(info.frameRate, 30);
    EXPECT_NEAR(info.duration, 2.5, 0.02);
    EXPECT_TRUE(info.hasSound);
    EXPECT_DOUBLE_EQ(decoder.DecodedEnd(), 2.5);

    // 2.5 s at 30 pictures a second. It must stop the test on failure, since frames[74] is read
    // below.
    ASSERT_EQ(frames.size(), 75u);
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(frames[k]->time, IntroFrameTime(int(k)));
        EXPECT_EQ(frames[k]->serial, k + 1);
        EXPECT_EQ(frames[k]->stream, 42u);
        ASSERT_EQ(frames[k]->width, 540);
        ASSERT_EQ(frames[k]->height, 960);
        ASSERT_GE(frames[k]->pixels.size(), size_t(540 * 960));
    }
    // Opaque pictures, and the first is not the last.
    EXPECT_EQ(frames[0]->pixels[0] >> 24, 0xffu);
    // A decoder that kept handing out the same picture would pass the checks of time and size, but
    // not this one.
    EXPECT_NE(frames[0]->pixels, frames[74]->pixels);

    // The chime: as long as the clip, peaking at -12 dB.
    EXPECT_NEAR(double(sound.size()) / 2 / 48000, 2.5, 0.1);
    int peak = 0;
    double energy = 0;
    for (int16_t s : sound) {
        peak = std::max(peak, std::abs(int(s)));
        energy += double(s) * s;
    }
    // -12 dB is about a quarter of full scale, a peak near 8230; the tolerance allows roughly 6900
    // to 9800. Silence gives minus infinity and fails.
    EXPECT_NEAR(20 * std::log10(peak / 32768.0), -12, 1.5);
    // The root mean square must be above a hundredth of full scale, about 328, so a single loud
    // click in a silent track is not enough.
    EXPECT_GT(20 * std::log10(std::sqrt(energy / double(sound.size())) / 32768.0), -40) << "it is heard";
    EXPECT_TRUE(decoder.Sound()->Finished());
}

TEST(FfmpegVideoDecoder, OnARealClockLatePicturesAreSkippedAndTheQueueStaysShort) {
    auto decoder = std::make_unique<FfmpegVideoDecoder>(kIntro, Options(true));
    // Playback is already two seconds in: every picture before is late.
    decoder->SetPlaybackTime(2.0);
    ASSERT_TRUE(decoder->WaitForFrame(2.0, kPatience));
    auto pick = decoder->TakeFrame(2.0);
    ASSERT_NE(pick.frame, nullptr);
    // Picture 60 is due at exactly 2.0; the margin also admits picture 59 at 1.967, but not
    // picture 58 at 1.933.
    EXPECT_GE(pick.frame->time, 1.95);
    EXPECT_LE(pick.frame->time, 2.0);
    auto stats = decoder->GetStats();
    // 60 pictures lie before 2.0 s; the lower bound leaves room for some that were converted all
    // the same.
    EXPECT_GE(stats.skipped, 40) << "late pictures are not converted";
    EXPECT_LE(stats.decoded - stats.skipped, int64_t(FfmpegVideoDecoder::kQueueLimit) + 4 + pick.passedOver)
        << "the rest is what the queue held";
    // Let go of part way through: the worker stops and the decoder goes.
    decoder.reset();
}

class RefusedFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lexmora-video-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so the folder is taken from pattern
        // only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a decoder opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(RefusedFile, FailsWithAReasonAndShowsNothing) {
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(3);
    std::string noise(30000, '\0');
    for (auto& c : noise) c = char(random());
    std::ifstream png(fs::path(LEXMORA_MEDIA_DIR) / "Video" / "intro-poster.png", std::ios::binary);
    const std::string picture((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // A playlist naming the intro: a demuxer that follows it would read another file than the one given.
    const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:2.5,\nfile://" + kIntro.string() +
                                 "\n" + kIntro.string() + "\n#EXT-X-ENDLIST\n";
    const std::string concat = "ffconcat version 1.0\nfile '" + kIntro.string() + "'\n";
    struct Case {
        const char* name;
        fs::path file;
    };
    // Each file that exists is named .webm, so the refusal has to come from the content and not
    // from the extension.
    const Case cases[] = {
        {"no such file", dir / "none.webm"},          {"noise", Write("noise.webm", noise)},
        {"empty", Write("empty.webm", "")},           {"a picture", Write("picture.webm", picture)},
        {"a playlist", Write("list.webm", playlist)}, {"a list of files", Write("concat.webm", concat)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FfmpegVideoDecoder decoder(c.file, Options(true));
        // A failure ends the wait as well. Waiting first also means that the status below is final
        // and not read while the worker is still opening the file.
        EXPECT_TRUE(decoder.WaitForFrame(0, kPatience));
        EXPECT_EQ(decoder.GetStatus(), VideoDecoder::Status::Failed);
        EXPECT_FALSE(decoder.Problem().empty());
        // Ten seconds is past any picture of the intro, so one that had slipped through would be
        // due and would show here.
        EXPECT_EQ(decoder.TakeFrame(10).frame, nullptr);
        EXPECT_EQ(decoder.GetStats().decoded, 0);
    }
}

}  // namespace
