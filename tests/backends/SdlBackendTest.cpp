// The window backend on SDL's dummy video and audio drivers (no display, no sound card): SDL events put
// into its queue come out as engine input events on the screen the whole window is, and sounds play on mixer
// channels with voice ids that never answer for a later sound.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <vector>

#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ShapeWatcher.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
namespace {

class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = SdlBackend::Create(SdlOptions{}, error);
        ASSERT_NE(backend, nullptr) << error;
    }

    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> out;
        backend->PollEvents(out);
        return out;
    }
    // Drops what SDL queued by itself (window shown, focus).
    void Drain() { Poll(); }

    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Scancode sc, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, TheDefaultWindowIsTheWholeViewport) {
    EXPECT_EQ(backend->ScreenSize(), (Vector2Int{540, 960}));
    EXPECT_EQ(backend->Name(), "sdl");
}

TEST_F(SdlBackendTest, MousePositionsAreInTheViewportWithYUp) {
    Drain();
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 960);
    PushMouse(SDL_MOUSEMOTION, 200, 0);
    PushMouse(SDL_MOUSEBUTTONUP, 540, 480);
    auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[0].position, (Vector2{100, 0}));
    EXPECT_EQ(events[1].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(events[1].position, (Vector2{200, 960}));
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(events[2].position, (Vector2{540, 480}));
}

TEST_F(SdlBackendTest, AResizedWindowIsTheWholeScreenInAnyShape) {
    for (Vector2Int size : {Vector2Int{1280, 720}, Vector2Int{1024, 768}, Vector2Int{390, 844}}) {
        backend->SetWindowSize(size.x, size.y);
        auto events = Poll();
        Vector2 announced;
        for (auto& e : events)
            if (e.type == InputEvent::Type::Resize) announced = e.position;
        EXPECT_EQ(announced, (Vector2{float(size.x), float(size.y)}));
        EXPECT_EQ(backend->ScreenSize(), size);
        // The window's corners are the screen's: the lower left is (0, 0), the upper right the size.
        PushMouse(SDL_MOUSEBUTTONDOWN, 0, size.y);
        PushMouse(SDL_MOUSEBUTTONUP, size.x, 0);
        events = Poll();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].position, (Vector2{0, 0}));
        EXPECT_EQ(events[1].position, (Vector2{float(size.x), float(size.y)}));
    }
}

// A still screen (the frame loop waiting for events) resized: the very next frame lays the screen out for
// the new shape and presents it.
TEST_F(SdlBackendTest, AResizeWakesAStillScreenAndPresentsTheNewShapeAtOnce) {
    Engine engine(*backend);
    Canvas* canvas = nullptr;
    std::vector<Vector2Int> shapes;
    SceneManager::RegisterScene("SdlBackendTest.Still", [&](Scene&) {
        GameObject* root = UiBuilder::Create("Canvas", nullptr);
        canvas = root->AddComponent<Canvas>();
        UiBuilder::AddImage(UiBuilder::CreateStretched("Background", root), "", Color::FromHex(0x88CCEE));
        root->AddComponent<ShapeWatcher>()->onShapeChanged = [&](Vector2Int s) { shapes.push_back(s); };
    });
    SceneManager::LoadScene("SdlBackendTest.Still");
    for (int i = 0; i < 200 && engine.IdleNanos() == 0; ++i) {
        engine.Step();
        backend->WaitForNextFrame(60);
    }
    ASSERT_GT(engine.IdleNanos(), 0) << "the screen never came to rest";
    backend->WaitForEvents(engine.IdleNanos(), 60);
    backend->SetWindowSize(1280, 720);
    const int64_t presented = engine.PresentCount();
    engine.Step();
    EXPECT_EQ(engine.PresentCount(), presented + 1);
    EXPECT_EQ(engine.IdleNanos(), 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Size(), (Vector2{1920, 1080}));
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes.back(), (Vector2Int{1280, 720}));
    SceneManager::UnregisterScene("SdlBackendTest.Still");
}

TEST_F(SdlBackendTest, FingersArePointersFromOneAndTheirMouseCopiesAreDropped) {
    Drain();
    PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    PushFinger(SDL_FINGERDOWN, 91, 0.f, 1.f);
    PushFinger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 5, 1.f, 0.f);  // takes the first finger's freed number
    PushFinger(SDL_FINGERMOTION, 1234, 0.1f, 0.1f);  // a finger never seen going down
    auto events = Poll();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[0].pointerId, 1);
    EXPECT_EQ(events[0].position, (Vector2{270, 720}));
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[1].position, (Vector2{0, 0}));
    EXPECT_EQ(events[2].type, InputEvent::Type::PointerMove);
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(events[2].position, (Vector2{270, 480}));
    EXPECT_EQ(events[3].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(events[3].pointerId, 1);
    EXPECT_EQ(events[4].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(events[4].pointerId, 1);
    EXPECT_EQ(events[4].position, (Vector2{540, 960}));
}

TEST_F(SdlBackendTest, KeysBackAndQuit) {
    Drain();
    PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    PushKey(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT);
    PushKey(SDL_SCANCODE_A, SDLK_a);  // letters arrive as text, not keys
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto events = Poll();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Back);
    EXPECT_EQ(events[1].type, InputEvent::Type::Back);
    EXPECT_EQ(events[2].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(events[2].key, int(KeyCode::Backspace));
    EXPECT_EQ(events[3].key, int(KeyCode::Return));
    EXPECT_EQ(events[4].key, int(KeyCode::Left));
    EXPECT_EQ(events[5].type, InputEvent::Type::Quit);
}

TEST_F(SdlBackendTest, TypedTextArrivesOnlyWhileTextInputIsOn) {
    Drain();
    auto type = [] {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, "é", sizeof(e.text.text));
        SDL_PushEvent(&e);
    };
    type();
    EXPECT_TRUE(Poll().empty());
    backend->SetTextInput(true);
    type();
    auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::TextInput);
    EXPECT_EQ(events[0].text, "é");
    backend->SetTextInput(false);
    type();
    EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlBackendTest, MinimisingPausesAndRestoringResumes) {
    Drain();
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    window(SDL_WINDOWEVENT_MINIMIZED);
    auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Pause);
    EXPECT_FALSE(backend->WantsDrawList());
    window(SDL_WINDOWEVENT_RESTORED);
    events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Resume);
    EXPECT_TRUE(backend->WantsDrawList());
}

TEST_F(SdlBackendTest, ClocksAndRefusedLinks) {
    int64_t a = backend->FrameTimeNanos();
    SDL_Delay(5);
    int64_t b = backend->FrameTimeNanos();
    EXPECT_GE(b - a, 4'000'000);
    EXPECT_LT(b - a, 2'000'000'000);
    // Local time counted as universal: within a day of the universal clock.
    double utc = double(std::time(nullptr));
    EXPECT_NEAR(backend->LocalUnixTime(), utc, 14 * 3600 + 60);
    LogCapture log;
    EXPECT_FALSE(backend->OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.ContainsError("Refused to open the link"));
}

TEST_F(SdlBackendTest, PresentAndScreenshotTheViewport) {
    DrawList list;
    list.screen = backend->ScreenSize();
    list.clearColor = Color::FromHex(0x336699);
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Image;
    fill.rect = {0, 0, 100, 100};
    fill.color = Color::FromHex(0xFF0000);
    list.commands.push_back(fill);
    std::string error;
    auto file = std::filesystem::path(testing::TempDir()) / "sdl-backend-shot.png";
    EXPECT_FALSE(backend->SaveScreenshot(file.string(), error)) << "nothing was drawn yet";
    backend->Present(list);
    ASSERT_TRUE(backend->SaveScreenshot(file.string(), error)) << error;
    EXPECT_TRUE(std::filesystem::file_size(file) > 100);
    std::filesystem::remove(file);
}

TEST(GraphicsDevice, OnlyARenderNodeACardOrAProprietaryDeviceCounts) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool device;
    };
    const std::vector<Case> cases = {
        {"no device folder at all", {}, false},
        {"an empty dri folder", {"dri/"}, false},
        {"a render node", {"dri/renderD128"}, true},
        {"a card", {"dri/card0"}, true},
        {"a proprietary driver's device", {"nvidia0"}, true},
        {"only other devices", {"null", "dri/by-path/"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dev = fs::path(testing::TempDir()) / ("lexmora-dev-" + std::to_string(++n));
        fs::remove_all(dev);
        fs::create_directories(dev);
        for (const std::string& f : c.files) {
            if (f.back() == '/') {
                fs::create_directories(dev / f);
            } else {
                fs::create_directories((dev / f).parent_path());
                std::ofstream(dev / f) << "";
            }
        }
        EXPECT_EQ(HasGraphicsDevice(dev.string()), c.device);
        fs::remove_all(dev);
    }
}

// A window that was uncovered or resized wants its picture drawn again, though the game's is the same.
TEST_F(SdlBackendTest, AnUncoveredWindowAsksToBeDrawnAgainUntilItIs) {
    DrawList list;
    list.screen = backend->ScreenSize();
    backend->Present(list);
    Drain();
    EXPECT_FALSE(backend->NeedsRedraw());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    Poll();
    EXPECT_TRUE(backend->NeedsRedraw());
    backend->Present(list);
    EXPECT_FALSE(backend->NeedsRedraw());
}

// A wait for events ends when another thread wakes it (something was queued for the main thread), and
// otherwise when its time is up.
TEST_F(SdlBackendTest, AWaitForEventsEndsOnAWakeFromAnotherThreadOrItsTime) {
    Drain();
    std::thread waker([&] {
        SDL_Delay(20);
        backend->Wake();
    });
    const auto start = std::chrono::steady_clock::now();
    backend->WaitForEvents(900'000'000, 60);
    const auto woken = std::chrono::steady_clock::now() - start;
    waker.join();
    EXPECT_LT(woken, std::chrono::milliseconds(600)) << "the wake did not end the wait";
    EXPECT_TRUE(Poll().empty()) << "the wake is no input event";

    const auto again = std::chrono::steady_clock::now();
    backend->WaitForEvents(30'000'000, 60);
    EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(29));
}

// ---------------------------------------------------------------------------------------------------------
// Sound

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<SdlAudio>();
        if (!audio->Available()) GTEST_SKIP() << "SDL's dummy sound driver did not open";
        auto file = Resources::FindAudio("Music/background");
        ASSERT_TRUE(file) << "the media pipeline makes Music/background";
        music.clip = "Music/background";
        music.file = file->string();
    }
    std::unique_ptr<SdlAudio> audio;
    SoundPlay music;
};

TEST_F(SdlAudioTest, OverlappingVoicesStopSeparately) {
    int a = audio->Play(music);
    int b = audio->Play(music);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
    audio->Stop(a);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_TRUE(audio->IsPlaying(b));
}

TEST_F(SdlAudioTest, AStoppedVoiceNeverAnswersForTheSoundThatReusesItsChannel) {
    int old = audio->Play(music);
    audio->Stop(old);
    // Every channel gets a new sound: one of them reuses the old voice's channel.
    std::vector<int> voices;
    for (int i = 0; i < SdlAudio::kChannels; ++i) voices.push_back(audio->Play(music));
    for (int v : voices) EXPECT_GT(v, 0);
    EXPECT_FALSE(audio->IsPlaying(old));
    audio->SetMuted(old, true);  // harmless: it is gone
    audio->Stop(old);
    for (int v : voices) EXPECT_TRUE(audio->IsPlaying(v));
    // With every channel busy, one more sound is refused, not forced on a playing one.
    LogCapture log;
    EXPECT_EQ(audio->Play(music), 0);
    EXPECT_TRUE(log.Contains("busy"));
}

TEST_F(SdlAudioTest, MissingAndUnreadableFilesPlayNothing) {
    LogCapture log;
    SoundPlay none;
    none.clip = "Sounds/no-such-sound";
    EXPECT_EQ(audio->Play(none), 0);
    SoundPlay broken;
    broken.clip = "Sounds/broken";
    broken.file = "/nonexistent/broken.wav";
    EXPECT_EQ(audio->Play(broken), 0);
    EXPECT_EQ(audio->Play(broken), 0);
    EXPECT_EQ(log.Count("Couldn't read the sound /nonexistent/broken.wav"), 1);
    EXPECT_FALSE(audio->IsPlaying(0));
    EXPECT_FALSE(audio->IsPlaying(12345));
}

// A silent 16-bit mono WAV file of the given seconds at 44.1 kHz.
std::string WriteWav(const std::string& name, double seconds) {
    const uint32_t rate = 44100, samples = uint32_t(seconds * rate), data = samples * 2;
    std::string bytes = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF)); };
    u32(36 + data);
    bytes += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    bytes += "data";
    u32(data);
    bytes.append(data, '\0');
    const std::string file = testing::TempDir() + "/" + name + ".wav";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// Sounds are decoded when first played and kept within a budget: those no channel plays go, the least
// recently played first; one that is playing (the looping music) stays however much the others take.
TEST_F(SdlAudioTest, DecodedSoundsStayWithinTheirBudgetButAPlayingOneStays) {
    music.loop = true;
    const int background = audio->Play(music);
    ASSERT_NE(background, 0);
    const size_t musicBytes = audio->DecodedBytes();
    std::vector<std::string> files;
    for (int i = 0; i < 24; ++i) files.push_back(WriteWav("word" + std::to_string(i), 12.0));
    size_t most = 0, wordBytes = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SoundPlay word;
        word.clip = "Words/w" + std::to_string(i);
        word.file = files[i];
        const int voice = audio->Play(word);
        ASSERT_NE(voice, 0);
        audio->Stop(voice);
        if (i == 0) wordBytes = audio->DecodedBytes() - musicBytes;
        most = std::max(most, audio->DecodedBytes());
    }
    EXPECT_LT(audio->DecodedSounds(), files.size());
    // The budget, with the playing music and the word just started over it at most.
    EXPECT_LE(most, SdlAudio::kChunkBudgetBytes + musicBytes + wordBytes);
    EXPECT_GT(wordBytes * files.size(), SdlAudio::kChunkBudgetBytes) << "the words alone are over the budget";
    EXPECT_TRUE(audio->IsPlaying(background));
    // The music was decoded once and kept: playing it again decodes nothing new.
    const size_t decoded = audio->DecodedSounds();
    const int again = audio->Play(music);
    EXPECT_NE(again, 0);
    EXPECT_EQ(audio->DecodedSounds(), decoded);
    for (const std::string& f : files) std::filesystem::remove(f);
}

}  // namespace
}  // namespace engine
