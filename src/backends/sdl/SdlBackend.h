#pragma once
// The desktop backend: an SDL2 window, drawing, sound, mouse and touch.
//
// The game's screen is the whole window, of whatever shape the window is resized to (the canvases lay the
// game out for it): ScreenSize() is the window in pixels and every pointer position is in it, with the
// origin at the lower left and y up. A change of the window's size is a Resize event, and the window is
// drawn again for it at once. The mouse is pointer 0, touch fingers are pointers 1, 2, ...
#include <memory>
#include <string>

#include "engine/backend/Backend.h"

namespace engine {

struct SdlOptions {
    std::string title = "Lexmora";
    int width = 540;  // the window's first size in pixels; it can be resized to any shape
    int height = 960;
    bool fullscreen = false;
};

// Whether a link may be handed to the system: http, https and mailto only.
bool IsOpenableUrl(const std::string& url);

// Whether the device folder (/dev) shows a graphics device that draws in hardware: a render node or card
// of the kernel's direct rendering, or a proprietary driver's device. Without one, "accelerated" drawing
// would be a software rasteriser behind OpenGL (the size of a compiler in memory, no faster than SDL's own
// software renderer), so the window draws with SDL's software renderer straight into the window.
bool HasGraphicsDevice(const std::string& devFolder = "/dev");

class SdlBackend : public Backend {
public:
    // A window backend, or nullptr (with the reason in error) when no window can be opened.
    static std::unique_ptr<SdlBackend> Create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;

    std::string Name() const override { return "sdl"; }
    void PollEvents(std::vector<InputEvent>& out) override;
    int64_t FrameTimeNanos() override;
    double LocalUnixTime() override;
    Vector2Int ScreenSize() const override;
    bool WantsDrawList() const override;
    void Present(const DrawList& list) override;
    AudioOutput* Audio() override;
    // The metrics of the fonts the window's renderer draws with.
    TextMeasurer* Measurer() override;
    // Through the desktop's opener program (SystemLinkOpener): SDL's own reports every link as opened.
    bool OpenURL(const std::string& url) override;
    void OpenURLWithOutcome(const std::string& url, std::function<void(bool opened)> done) override;
    void WaitForNextFrame(int targetFrameRate) override;
    // Sleeps in SDL's event wait: an event, a Wake (an SDL event of its own) or the time ends it.
    void WaitForEvents(int64_t maxNanos, int targetFrameRate) override;
    void Wake() override;
    bool NeedsRedraw() override;
    void SetTextInput(bool on) override;
    std::string GraphicsDeviceName() const override;
    // Draws the last frame presented again and writes the game's viewport as a PNG file.
    bool SaveScreenshot(const std::string& file, std::string& error) override;

    void SetFullscreen(bool on);
    // Resizes the window (in window units); the screen follows with the resize event.
    void SetWindowSize(int width, int height);

private:
    // Hands the link to the opener program; false (logged) when it is refused or can't be started.
    bool StartOpening(const std::string& url, std::function<void(bool opened)> done);
    struct State;
    explicit SdlBackend(std::unique_ptr<State> s);
    void UpdateViewport();
    std::unique_ptr<State> s_;
};

// A window backend, or nullptr (with the reason in error) when no window can be opened.
std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options, std::string& error);

}  // namespace engine
