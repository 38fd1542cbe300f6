// Decoding the intro clip (540 x 960 VP9 at 30 pictures a second, Opus sound), as the splash plays it.
//   DecodeIntro:       the desktop decoder alone, every picture converted and all the sound, as fast as it
//                      goes.
//   PlayIntroAt60fps:  the whole clip played by a VideoPlayer in a 60 frames a second loop on the headless
//                      backend (150 frames, each waiting for its picture), with the draw list built.
// Both count the CPU time of every thread (the decoder has its own). The core_percent counter is that time
// over the clip's 2.5 s: the share of one core that decoding takes while the clip plays in real time.
// Target: at most 20 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "engine/Graphics.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"
#include "platform/desktop/FfmpegVideoDecoder.h"
#include "support/Harness.h"

namespace {

constexpr double kClipSeconds = 2.5;

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void BM_DecodeIntro(benchmark::State& state) {
    auto file = engine::Resources::Find("Video/intro", {".webm"});
    if (!file) {
        state.SkipWithError("no Video/intro.webm: build the media first");
        return;
    }
    engine::VideoDecodeOptions options;
    options.sound = {48000, 2};
    options.dropLateFrames = false;
    std::vector<int16_t> sound(48000 * 2);
    double cpu = 0;
    int64_t pictures = 0;
    for (auto _ : state) {
        double before = ProcessCpuSeconds();
        engine::desktop::FfmpegVideoDecoder decoder(*file, options);
        // Playback "jumps" far ahead, so the decoder never waits for the clock; every picture is still kept.
        decoder.SetPlaybackTime(1e9);
        while (decoder.GetStatus() != engine::VideoDecoder::Status::Finished &&
               decoder.GetStatus() != engine::VideoDecoder::Status::Failed) {
            decoder.WaitForFrame(1e9, std::chrono::milliseconds(1000));
            if (decoder.TakeFrame(1e9).frame) ++pictures;
            if (auto s = decoder.Sound()) s->Read(sound.data(), 48000);
        }
        pictures += decoder.TakeFrame(1e9).frame ? 1 : 0;
        if (decoder.GetStatus() == engine::VideoDecoder::Status::Failed) {
            state.SkipWithError(decoder.Problem().c_str());
            return;
        }
        cpu += ProcessCpuSeconds() - before;
        benchmark::DoNotOptimize(pictures);
    }
    state.counters["core_percent"] = 100 * cpu / (double(state.iterations()) * kClipSeconds);
}
BENCHMARK(BM_DecodeIntro)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlayIntroAt60fps(benchmark::State& state) {
    engine::Harness h;
    engine::VideoPlayer* player = nullptr;
    h.BuildScene([&](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        engine::RectTransform::Ensure(root);
        root->AddComponent<engine::Canvas>();
        engine::GameObject* g = engine::GameObject::Create("Video", root);
        engine::RectTransform::Ensure(g)->Stretch();
        player = g->AddComponent<engine::VideoPlayer>();
        player->clip = "Video/intro";
        g->AddComponent<engine::VideoImage>();
    });
    h.Backend().Sounds().SetRecording(false);
    double cpu = 0;
    engine::DrawList list;
    for (auto _ : state) {
        double before = ProcessCpuSeconds();
        player->Play();
        int frames = 0;
        while (player->IsPlaying() && frames < 60 * 4) {
            h.Step();
            engine::BuildDrawList(list);
            ++frames;
        }
        cpu += ProcessCpuSeconds() - before;
        if (player->FramesShown() != 75) {
            state.SkipWithError("not every picture of the intro was shown");
            return;
        }
    }
    state.counters["core_percent"] = 100 * cpu / (double(state.iterations()) * kClipSeconds);
    state.counters["dropped"] = double(player->FramesDropped());
}
BENCHMARK(BM_PlayIntroAt60fps)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
