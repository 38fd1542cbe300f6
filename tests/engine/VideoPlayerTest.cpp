// The video player on the headless backend: the intro clip the build makes, decoded by the desktop's
// decoder, shown frame by frame in step with the virtual clock; clips that cannot be played; loops and
// pauses; and, with a decoder the test controls, the real-clock path that never waits for a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>

#include "PlatformTestSupport.h"
#include "UITestSupport.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/video/VideoDecoderFactory.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::MakeCanvas;

constexpr double kIntroSeconds = 2.5;
constexpr int kIntroFrames = 75;

// The time of picture k of the intro: 30 a second, in the file's whole milliseconds.
double IntroFrameTime(int k) {
    return std::llround(k * 1000.0 / 30.0) / 1000.0;
}
// The picture due at playback time t: the last one whose time has come.
int IntroFrameAt(double t) {
    int k = 0;
    while (k + 1 < kIntroFrames && IntroFrameTime(k + 1) <= t + 1e-9) ++k;
    return k;
}

// A scene with a full-screen video; a folder of video files of the test's own, searched before the
// content folders.
class VideoScene : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots_ = Resources::Roots();
        dir_ = h.DataDir() / "media";
        fs::create_directories(dir_ / "Video");
        auto roots = savedRoots_;
        roots.insert(roots.begin(), dir_);
        Resources::SetRoots(roots);
        h.BuildScene([&](Scene&) {
            Canvas* canvas = MakeCanvas();
            GameObject* g = GameObject::Create("Video", canvas->gameObject);
            RectTransform::Ensure(g)->Stretch();
            player = g->AddComponent<VideoPlayer>();
            player->clip = "Video/intro";
            g->AddComponent<VideoImage>();
        });
        player->started.AddListener([&](VideoPlayer*) { ++starts; });
        player->loopPointReached.AddListener([&](VideoPlayer* v) {
            EXPECT_EQ(v, player);
            ++ends;
            endedAt = v->Time();
        });
        player->errorReceived.AddListener([&](VideoPlayer*, const std::string& why) {
            ++errors;
            lastError = why;
        });
    }
    void TearDown() override { Resources::SetRoots(savedRoots_); }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    static std::string IntroBytes() {
        auto file = Resources::Find("Video/intro", {".webm"});
        EXPECT_TRUE(file) << "the build makes Video/intro.webm";
        std::ifstream in(file ? *file : fs::path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The frames of the draw list that show a video.
    std::vector<DrawCommand> VideoCommands() {
        DrawList list;
        BuildDrawList(list);
        std::vector<DrawCommand> out;
        for (auto& c : list.commands)
            if (c.frame) out.push_back(c);
        return out;
    }

    Harness h;
    VideoPlayer* player = nullptr;
    int starts = 0, ends = 0, errors = 0;
    double endedAt = -1;
    std::string lastError;

private:
    std::vector<fs::path> savedRoots_;
    fs::path dir_;
};

TEST_F(VideoScene, ThePicturesFollowTheVirtualClockAndTheEndComesOnce) {
    EXPECT_TRUE(VideoCommands().empty()) << "nothing is shown before the video plays";
    player->Play();
    EXPECT_EQ(starts, 1) << "on this backend the file is opened within Play";
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->Width(), 540);
    EXPECT_EQ(player->Height(), 960);
    EXPECT_NEAR(player->Length(), kIntroSeconds, 0.02);

    uint64_t lastSerial = 0;
    int frames = 0;
    while (ends == 0 && frames < 60 * 4) {
        h.Step();
        ++frames;
        if (ends) break;
        ASSERT_NE(player->Frame(), nullptr) << "at " << player->Time() << " s";
        const int due = IntroFrameAt(player->Time());
        ASSERT_NEAR(player->Frame()->time, IntroFrameTime(due), 1e-6) << "at " << player->Time() << " s";
        EXPECT_GE(player->Frame()->serial, lastSerial);
        lastSerial = player->Frame()->serial;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_GE(endedAt, kIntroSeconds - 1e-6) << "not before the last picture has had its time";
    EXPECT_LT(endedAt, kIntroSeconds + 1.0 / 60) << "on the first frame after it";
    EXPECT_DOUBLE_EQ(player->Length(), kIntroSeconds) << "the end of the last picture";
    EXPECT_EQ(player->FramesShown(), kIntroFrames) << "a 60 a second loop shows every one of 30 a second";
    EXPECT_EQ(player->FramesDropped(), 0);
    EXPECT_FALSE(player->IsPlaying());

    // The last picture stays on the screen, full-screen on the canvas.
    auto shown = VideoCommands();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].frame->time, IntroFrameTime(kIntroFrames - 1), 1e-6);
    EXPECT_EQ(shown[0].frame->width, 540);
    EXPECT_FLOAT_EQ(shown[0].rect.width, 1080);
    EXPECT_FLOAT_EQ(shown[0].rect.height, 1920);

    h.StepSeconds(2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(errors, 0);

    // Its sound went to the audio output as a stream.
    int streams = 0;
    for (auto& s : h.Sounds())
        if (s.stream && s.clip == "Video/intro") ++streams;
    EXPECT_EQ(streams, 1);
}

TEST_F(VideoScene, ClipsThatCannotBePlayedReportOnceAndShowNothing) {
    std::mt19937 random(7);
    std::string noise(20000, '\0');
    for (auto& c : noise) c = char(random());
    const std::string intro = IntroBytes();
    std::string noPictures = intro.substr(0, 200);  // the header and not one picture
    struct Case {
        const char* name;
        std::string bytes;  // written to Video/<name>.webm; none: no file
        bool write;
    };
    const Case cases[] = {
        {"missing", "", false},           {"empty", "", true},
        {"noise", noise, true},           {"text", "this is not a video at all\n", true},
        {"headerOnly", noPictures, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) Write(std::string("Video/") + c.name + ".webm", c.bytes);
        starts = ends = errors = 0;
        h.Log().Clear();
        player->clip = std::string("Video/") + c.name;
        player->Play();
        h.StepSeconds(0.5);
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(lastError.empty());
        EXPECT_TRUE(h.Log().ContainsError("Video/" + std::string(c.name))) << "the log names the clip";
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_TRUE(VideoCommands().empty());
    }
}

TEST_F(VideoScene, AClipCutShortPlaysUpToTheCutAndEndsThere) {
    const std::string intro = IntroBytes();
    Write("Video/cut.webm", intro.substr(0, intro.size() * 2 / 5));
    player->clip = "Video/cut";
    player->Play();
    ASSERT_EQ(starts, 1);
    h.StepUntil([&] { return ends > 0; }, 60 * 4);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_GT(endedAt, 0.2) << "what was there played";
    EXPECT_LT(endedAt, kIntroSeconds - 0.2) << "and it ended where the file does";
    EXPECT_TRUE(h.Log().Contains("'Video/cut' is cut short")) << "with a line in the log";
    ASSERT_NE(player->Frame(), nullptr);
    EXPECT_LT(player->Frame()->time, endedAt);
    h.StepSeconds(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoScene, ALoopStartsAgainAndAPauseHoldsThePicture) {
    player->isLooping = true;
    const double start = Time::TimeSinceStart();
    player->Play();
    h.StepUntil([&] { return ends > 0; }, 60 * 4);
    EXPECT_NEAR(Time::TimeSinceStart() - start, kIntroSeconds, 0.02);
    EXPECT_TRUE(player->IsPlaying()) << "a looping video goes on";
    h.Step(6);
    ASSERT_NE(player->Frame(), nullptr);
    EXPECT_LT(player->Frame()->time, 0.2) << "from its beginning";

    h.StepSeconds(0.5);
    player->Pause();
    auto held = player->Frame();
    double at = player->Time();
    h.StepSeconds(1);
    EXPECT_EQ(player->Frame(), held);
    EXPECT_DOUBLE_EQ(player->Time(), at);
    EXPECT_TRUE(player->IsPaused());
    player->Play();
    h.StepUntil([&] { return ends > 1; }, 60 * 4);
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(Time::TimeSinceStart() - start, 2 * kIntroSeconds + 1, 0.05)
        << "the second round, with the pause";
    EXPECT_EQ(starts, 3) << "each round starts";

    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), nullptr);
    h.StepSeconds(3);
    EXPECT_EQ(ends, 2);
}

// ---------------------------------------------------------------------------------------------------------
// The real-clock path, with a decoder whose frames the test hands out.

struct FakeDecoderState {
    std::deque<std::shared_ptr<VideoFrame>> ready;
    VideoDecoder::Status status = VideoDecoder::Status::Decoding;
    double end = 1.0;
    int waits = 0;
    double playback = -1;
};

class FakeDecoder : public VideoDecoder {
public:
    explicit FakeDecoder(std::shared_ptr<FakeDecoderState> s) : s_(std::move(s)) {}
    Status GetStatus() const override { return s_->status; }
    VideoInfo Info() const override { return {8, 8, s_->end, 30, false}; }
    std::string Problem() const override { return {}; }
    void SetPlaybackTime(double seconds) override { s_->playback = seconds; }
    Pick TakeFrame(double seconds) override {
        Pick p;
        while (!s_->ready.empty() && s_->ready.front()->time <= seconds) {
            if (p.frame) ++p.passedOver;
            p.frame = s_->ready.front();
            s_->ready.pop_front();
        }
        return p;
    }
    bool WaitForFrame(double, std::chrono::milliseconds) override {
        ++s_->waits;
        return true;
    }
    double DecodedEnd() const override { return s_->end; }
    std::shared_ptr<SoundStream> Sound() override { return nullptr; }
    Stats GetStats() const override { return {}; }

private:
    std::shared_ptr<FakeDecoderState> s_;
};

class FakeFactory : public VideoDecoderFactory {
public:
    std::shared_ptr<FakeDecoderState> state = std::make_shared<FakeDecoderState>();
    std::unique_ptr<VideoDecoder> Open(const fs::path&, const VideoDecodeOptions& o) override {
        options = o;
        return std::make_unique<FakeDecoder>(state);
    }
    std::vector<std::string> Extensions() const override { return {".fake"}; }
    VideoDecodeOptions options;
};

std::shared_ptr<VideoFrame> FakeFrame(double time) {
    auto f = std::make_shared<VideoFrame>();
    f->width = f->height = 8;
    f->pixels.assign(64, 0xff00ff00u);
    f->time = time;
    return f;
}

TEST_F(VideoScene, OnARealClockThePlayerNeverWaitsAndDropsWhatCameTooLate) {
    h.Backend().SetVideoWaitsForFrames(false);
    auto factory = std::make_shared<FakeFactory>();
    PlatformServices services = Platform::Services();
    services.video = factory;
    enginetest::ScopedPlatform platform(services);
    Write("Video/slow.fake", "x");
    player->clip = "Video/slow";

    player->Play();
    EXPECT_TRUE(factory->options.dropLateFrames) << "the decoder is told to skip late pictures";
    h.StepSeconds(0.5);
    EXPECT_EQ(player->Frame(), nullptr) << "no picture has come yet; the clock went on all the same";
    EXPECT_GT(factory->state->playback, 0.45);

    // Fifteen pictures come at once, late: only the one due now is shown.
    for (int k = 0; k < 15; ++k) factory->state->ready.push_back(FakeFrame(k / 30.0));
    h.Step();
    ASSERT_NE(player->Frame(), nullptr);
    EXPECT_NEAR(player->Frame()->time, 14 / 30.0, 1e-9);
    EXPECT_EQ(player->FramesShown(), 1);
    EXPECT_EQ(player->FramesDropped(), 14);

    factory->state->status = VideoDecoder::Status::Finished;
    h.StepUntil([&] { return ends > 0; }, 120);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endedAt, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(factory->state->waits, 0) << "the frame loop never waited for the decoder";
}

TEST_F(VideoScene, AFileThatIsNeverOpenedIsGivenUpOn) {
    h.Backend().SetVideoWaitsForFrames(false);
    auto factory = std::make_shared<FakeFactory>();
    factory->state->status = VideoDecoder::Status::Preparing;
    PlatformServices services = Platform::Services();
    services.video = factory;
    enginetest::ScopedPlatform platform(services);
    Write("Video/stuck.fake", "x");
    player->clip = "Video/stuck";

    player->Play();
    h.StepSeconds(4.5);
    EXPECT_TRUE(player->IsPlaying()) << "still opening";
    EXPECT_EQ(errors, 0);
    h.StepSeconds(1);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(h.Log().ContainsError("'Video/stuck'"));
    EXPECT_EQ(starts + ends, 0);
}

}  // namespace
}  // namespace engine
