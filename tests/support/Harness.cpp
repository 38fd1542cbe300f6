/*
 * Wraps one engine on the headless backend with the surroundings a test needs. Setup writes
 * process-wide state (data path, preferences, random seed, log echo) that the destructor partly
 * resets, so two harnesses alive at once would disturb each other. Input methods queue an event on
 * the backend and then step, so a test can check the effect as soon as they return. Pointer
 * methods share the last point of each pointer: a drag starts there, and a release without a point
 * happens there.
 */
#include "support/Harness.h"

#include <unistd.h>

#include <cmath>
#include <random>

#include "backends/sdl/TtfFonts.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/desktop/DesktopPlatform.h"

namespace engine {

int Harness::counter_ = 0;

std::shared_ptr<TextMeasurer> Harness::DrawingFonts() {
    static const std::shared_ptr<TextMeasurer> fonts = std::make_shared<TtfFonts>();
    return fonts;
}

Harness::Harness(HarnessOptions options) : options_(std::move(options)), backend_(options_.screen) {
    desktop::InstallDesktopPlatform();
    Debug::SetEcho(options_.echoLog);
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        std::random_device rd;
        // Process id, random number and counter together keep test programs running side by side
        // out of each other's folder.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("lexmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + "-" +
                    std::to_string(++counter_));
        ownsDataDir_ = true;
    }
    std::filesystem::create_directories(dataDir_);
    Application::SetPersistentDataPath(dataDir_);
    if (options_.openPreferences) PlayerPrefs::Open(dataDir_ / PlayerPrefs::FileName);
    Random::InitState(options_.seed);
    if (options_.drawingFonts) backend_.SetMeasurer(DrawingFonts());
    // Built last, once platform, data path, preferences, seed and measurer are in place.
    engine_ = std::make_unique<Engine>(backend_);
}

Harness::~Harness() {
    // The engine goes first, so its teardown runs before the preferences are closed and emptied.
    engine_.reset();
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();  // the next harness starts from an empty in-memory store
    PlayerPrefs::Close();
    if (ownsDataDir_) {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Debug::SetEcho(true);
}

Scene* Harness::BuildScene(std::function<void(Scene&)> builder, const std::string& name) {
    std::string n = name.empty() ? "TestScene" + std::to_string(++counter_) : name;
    SceneManager::RegisterScene(n, std::move(builder));
    return LoadScene(n);
}

Scene* Harness::LoadScene(const std::string& name) {
    auto op = engine_->LoadScene(name, LoadSceneMode::Single, false);
    if (!op->isDone()) Step();
    return op->succeeded() ? engine_->SceneByName(name) : nullptr;
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step();
}

void Harness::StepSeconds(double seconds) {
    // The small subtraction absorbs rounding: a product of 6.0000000001 gives 6 frames, not 7. Any
    // real fraction still rounds up to a whole frame.
    int frames = static_cast<int>(std::ceil(seconds * HeadlessBackend::kFramesPerSecond - 1e-9));
    Step(frames);
}

// The condition is tested before each frame and once after the last, so one that already holds
// costs no frame.
bool Harness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        engine_->Step();
    }
    return pred();
}

void Harness::Press(Vector2 screen, int id) {
    backend_.Queue(InputEvent::Of(InputEvent::Type::PointerDown, id, screen));
    // Sixteen slots, picked by the low four bits: ids 1 and 17 share one.
    lastPointer_[id & 15] = screen;
    Step();
}

void Harness::Drag(Vector2 screen, int id, int steps) {
    // Read before the loop, as every step interpolates from the same start: from x 0 to 100 in 4
    // steps the pointer visits 25, 50, 75 and 100, one per frame.
    Vector2 from = lastPointer_[id & 15];
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        backend_.Queue(
            InputEvent::Of(InputEvent::Type::PointerMove, id, Vector2::Lerp(from, screen, float(i) / steps)));
        Step();
    }
    lastPointer_[id & 15] = screen;
}

void Harness::Release(int id) {
    Release(lastPointer_[id & 15], id);
}

void Harness::Release(Vector2 screen, int id) {
    backend_.Queue(InputEvent::Of(InputEvent::Type::PointerUp, id, screen));
    lastPointer_[id & 15] = screen;
    Step();
}

void Harness::Tap(Vector2 screen, int id) {
    Press(screen, id);
    Release(screen, id);
}

Vector2 Harness::WorldToScreen(Vector3 world) const {
    Camera* cam = Camera::Main();
    // Without a main camera, world x and y pass as pixels.
    if (!cam) return world.xy();
    return cam->WorldToScreenPoint(world).xy();
}

void Harness::PressWorld(Vector3 w, int id) {
    Press(WorldToScreen(w), id);
}
void Harness::DragWorld(Vector3 w, int id, int steps) {
    Drag(WorldToScreen(w), id, steps);
}
void Harness::ReleaseWorld(Vector3 w, int id) {
    Release(WorldToScreen(w), id);
}

void Harness::PressBack() {
    backend_.Queue(InputEvent::Of(InputEvent::Type::Back));
    Step();
}

void Harness::TypeText(const std::string& text) {
    auto e = InputEvent::Of(InputEvent::Type::TextInput);
    e.text = text;
    backend_.Queue(e);
    Step();
}

void Harness::PressKey(KeyCode key) {
    auto e = InputEvent::Of(InputEvent::Type::KeyDown);
    e.key = static_cast<int>(key);
    backend_.Queue(e);
    Step();
}

std::vector<std::string> Harness::SoundNames() const {
    std::vector<std::string> out;
    for (auto& s : Sounds()) out.push_back(s.clip);
    return out;
}

int Harness::SoundCount(const std::string& clip) const {
    int n = 0;
    for (auto& s : Sounds())
        if (s.clip == clip) ++n;
    return n;
}

GameObject* Harness::Find(const std::string& name) const {
    return engine_->FindObject(name, true);
}

}  // namespace engine
