#pragma once
// Drives the engine on the headless backend for tests and benchmarks: build or load a scene,
// step frames or seconds of virtual time, set the wall clock, press, drag and release at screen or world
// points, press back, read the log and the sounds played, find objects by name.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {

struct HarnessOptions {
    // Folder for preferences and caches; a fresh temporary folder (removed afterwards) when empty.
    std::filesystem::path dataDir;
    uint32_t seed = 1;
    Vector2Int screen{1080, 1920};
    bool echoLog = false;
    bool openPreferences = true;
    // Text measured in the fonts the game draws with (as the program's own headless runs do), instead of
    // the headless backend's estimate: for tests of how labels fit.
    bool drawingFonts = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The fonts the game draws with, opened once and shared (their metrics, as a text measurer).
    static std::shared_ptr<TextMeasurer> DrawingFonts();

    Engine& GetEngine() { return *engine_; }
    HeadlessBackend& Backend() { return backend_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // Registers a scene under a name made for this test and loads it (replacing the open scenes).
    Scene* BuildScene(std::function<void(Scene&)> builder, const std::string& name = "");
    // Loads a registered scene at once (replacing) and returns it, or nullptr when it failed.
    Scene* LoadScene(const std::string& name);

    void Step(int frames = 1);
    void StepSeconds(double seconds);
    // Steps until pred() is true or maxFrames have run; returns whether pred() came true.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600);

    void SetWallClock(double localUnixSeconds) { backend_.SetWallClock(localUnixSeconds); }

    // Pointer events, each followed by one frame. Screen points are pixels from the lower left.
    void Press(Vector2 screen, int pointerId = 0);
    void Drag(Vector2 screen, int pointerId = 0, int steps = 1);
    void Release(int pointerId = 0);
    void Release(Vector2 screen, int pointerId);
    void Tap(Vector2 screen, int pointerId = 0);
    // The same at world points, through the main camera.
    void PressWorld(Vector3 world, int pointerId = 0);
    void DragWorld(Vector3 world, int pointerId = 0, int steps = 1);
    void ReleaseWorld(Vector3 world, int pointerId = 0);
    Vector2 WorldToScreen(Vector3 world) const;
    void PressBack();
    void TypeText(const std::string& text);
    void PressKey(KeyCode key);

    LogCapture& Log() { return log_; }
    const std::vector<SoundPlay>& Sounds() const { return backend_.Sounds().Played(); }
    std::vector<std::string> SoundNames() const;
    int SoundCount(const std::string& clip) const;
    void ClearSounds() { backend_.Sounds().Clear(); }

    // Any object by name, active or not, in every loaded scene.
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindComponent(const std::string& objectName) const {
        GameObject* g = Find(objectName);
        return g ? g->GetComponent<T>() : nullptr;
    }

private:
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    LogCapture log_;
    HeadlessBackend backend_;
    std::unique_ptr<Engine> engine_;
    Vector2 lastPointer_[16];
    static int counter_;
};

}  // namespace engine
