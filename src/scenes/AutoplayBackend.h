#pragma once
// A backend that passes everything through to the real one and adds pointer events of its own to each
// frame's input: the finger of the autoplay driver. It works over any backend (a window or headless), so
// the game's own selection code sees the same events a child's finger makes.
#include <vector>

#include "engine/backend/Backend.h"

class AutoplayBackend : public engine::Backend {
public:
    explicit AutoplayBackend(engine::Backend& inner) : inner_(inner) {}

    engine::Backend& Inner() { return inner_; }
    // Queues an event for the next frame.
    void Inject(const engine::InputEvent& e) { injected_.push_back(e); }
    // Queues an autoplay event on the running engine's backend: this pass-through, or a headless backend
    // directly (tests). Logs an error naming the driver when the backend takes no injected events.
    static void InjectIntoEngine(const engine::InputEvent& e, const char* driver);

    std::string Name() const override { return inner_.Name(); }
    void PollEvents(std::vector<engine::InputEvent>& out) override {
        inner_.PollEvents(out);
        out.insert(out.end(), injected_.begin(), injected_.end());
        injected_.clear();
    }
    int64_t FrameTimeNanos() override { return inner_.FrameTimeNanos(); }
    double LocalUnixTime() override { return inner_.LocalUnixTime(); }
    engine::Vector2Int ScreenSize() const override { return inner_.ScreenSize(); }
    engine::Rect SafeArea() const override { return inner_.SafeArea(); }
    bool WantsDrawList() const override { return inner_.WantsDrawList(); }
    void Present(const engine::DrawList& list) override { inner_.Present(list); }
    engine::AudioOutput* Audio() override { return inner_.Audio(); }
    bool OpenURL(const std::string& url) override { return inner_.OpenURL(url); }
    void WaitForNextFrame(int targetFrameRate) override { inner_.WaitForNextFrame(targetFrameRate); }
    void SetTextInput(bool on) override { inner_.SetTextInput(on); }

private:
    engine::Backend& inner_;
    std::vector<engine::InputEvent> injected_;
};
