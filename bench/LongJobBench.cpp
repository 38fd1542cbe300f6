// Long jobs kept out of the frames. Each reports its worst frame as the counter worst_frame_ms (target:
// no frame over 4 ms).
//   PackInstall/0:        the sample word pack (0.9 MB) fetched from a loopback server, unpacked, checked,
//                         stored and loaded; frames run meanwhile, and the slowest one is reported.
//   PackInstall/16:       the same with a 16 MiB pack, the largest allowed.
//   PackInstallInFrameShares/0, /16: the same without a worker thread (as in a browser): the work runs in
//                         frame shares at the start of frames.
//   PackWork/0, /16:      the work itself, on the calling thread: reading the archive, its checks and
//                         the write (what a frame used to do, twice over, before it moved to the worker).
//   StopStuckHelper:      stopping a web view helper that never reads: the frame that stops it, and the
//                         frames after while it is ended and reaped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "wordpacks/WordPacks.h"
#include "engine/AssetBundle.h"
#include "engine/BundleTestSupport.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PersistentStorage.h"
#include "engine/platform/Platform.h"
#include "plugin/AssetManager.h"
#include "selfplay/SceneCatalog.h"
#include "plugin/webview/native/WebViewProcess.h"
#include "support/FileServer.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class Host : public engine::Component {};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pack of the argument: 0 the sample pack the build made, 16 a word pack with a picture of noise
// that brings it to just under 16 MiB.
std::string PackBytes(int64_t size, std::string& name) {
    RegisterGameScenes();  // the word packs' scene builder, which their check asks for
    if (size == 0) {
        name = "sea";
        return ReadFile(fs::path(LEXMORA_PACKS_DIR) / "sea");
    }
    name = "big";
    bundletest::Bundle pack = bundletest::WordPack("big");
    pack.Add("Pictures/noise", "picture", "Pictures/noise.png",
             bundletest::NoisePicture(size_t(size) * 1024 * 1024 - 512 * 1024));
    return pack.Bytes();
}

// Runs frames until done() holds, with a little real time between them; returns the slowest frame's ms.
template <class Done>
double WorstFrame(engine::Harness& h, Done done, bool& finished) {
    double worst = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    finished = false;
    while (Clock::now() < deadline) {
        const auto start = Clock::now();
        h.Step();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (done()) {
            finished = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return worst;
}

void PackInstall(benchmark::State& state, bool threads) {
    std::string name;
    const std::string bytes = PackBytes(state.range(0), name);
    testsupport::FileServer server;
    server.Serve("/packs/" + name, bytes);
    engine::Harness h;
    const engine::PlatformServices saved = engine::Platform::Services();
    if (!threads) {
        engine::PlatformServices services = saved;
        services.tasks.reset();
        engine::Platform::Install(services);
    }
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    h.Step();
    double worst = 0;
    for (auto _ : state) {
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::PersistentStorage::Remove(std::string(BrelkPlugin::AssetManager::kFolder) + "/" + name);
        auto manager = std::make_shared<BrelkPlugin::AssetManager>(server.Url("/packs/"));
        manager->contentCheck = [](const engine::AssetBundle& b) { return WordPacks::CheckPack(b); };
        engine::RoutineHandle handle = host->StartRoutine(manager->DownloadOrLoadAssetBundle(name));
        bool finished = false;
        worst = std::max(worst, WorstFrame(h, [&] { return handle.IsDone(); }, finished));
        if (!finished || !manager->assetBundle) {
            state.SkipWithError("the pack was not installed");
            break;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
    engine::Platform::Install(saved);
}

void BM_PackInstall(benchmark::State& state) {
    PackInstall(state, true);
}
BENCHMARK(BM_PackInstall)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same as a browser does it, without threads: the work in frame shares on the main thread.
void BM_PackInstallInFrameShares(benchmark::State& state) {
    PackInstall(state, false);
}
BENCHMARK(BM_PackInstallInFrameShares)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PackWork(benchmark::State& state) {
    std::string name;
    const auto bytes = std::make_shared<const std::string>(PackBytes(state.range(0), name));
    engine::Harness h;
    const auto limits = BrelkPlugin::AssetManager::Limits();
    for (auto _ : state) {
        std::string why;
        auto bundle = engine::AssetBundle::Read(bytes, why, limits);
        if (!bundle || !(why = WordPacks::CheckPack(*bundle)).empty()) {
            state.SkipWithError(("the pack is refused: " + why).c_str());
            break;
        }
        engine::PersistentStorage::Write(std::string(BrelkPlugin::AssetManager::kFolder) + "/" + name, *bytes);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes->size()));
}
BENCHMARK(BM_PackWork)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_StopStuckHelper(benchmark::State& state) {
    engine::Harness h;
    double stopMs = 0, worst = 0;
    for (auto _ : state) {
        BrelkPlugin::WebView::Native::WebViewProcess process;
        std::string error;
        if (!process.Start("/bin/sh", {"-c", "exec sleep 30"}, {}, {}, error)) {
            state.SkipWithError(("no helper: " + error).c_str());
            break;
        }
        const pid_t pid = process.Pid();
        const auto start = Clock::now();
        process.Stop();
        stopMs = std::max(stopMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        bool finished = false;
        const std::string ended = "(process " + std::to_string(pid) + ") has ended";
        engine::LogCapture& log = h.Log();
        worst = std::max(worst, WorstFrame(h, [&] { return log.Contains(ended); }, finished));
        if (!finished) {
            state.SkipWithError("the helper was not reaped");
            break;
        }
        log.Clear();
    }
    state.counters["stop_ms"] = stopMs;
    state.counters["worst_frame_ms"] = std::max(worst, stopMs);
}
BENCHMARK(BM_StopStuckHelper)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
