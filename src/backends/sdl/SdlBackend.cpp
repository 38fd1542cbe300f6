#include "backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <map>

#include "backends/sdl/DrawListRenderer.h"
#include "backends/sdl/WindowViewport.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SystemLinkOpener.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"

namespace engine {

namespace {
constexpr int kMaxFingers = 10;
}  // namespace

bool IsOpenableUrl(const std::string& url) {
    if (url.size() > 4096) return false;
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch == 0x7f) return false;
    std::string lower(url.size(), ' ');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        std::string s = scheme;
        if (lower.rfind(s, 0) == 0) return lower.size() > s.size();
    }
    return false;
}

bool HasGraphicsDevice(const std::string& devFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(devFolder) / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return fs::exists(fs::path(devFolder) / "nvidia0", ec);
}

struct SdlBackend::State {
    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListRenderer> drawer;
    std::unique_ptr<SdlAudio> audio;
    bool vsync = false;
    bool minimised = false;
    bool textInput = false;
    std::string rendererName = "unknown";

    WindowViewport viewport;  // the whole window: the game's screen

    std::map<SDL_FingerID, int> fingers;  // finger -> index (pointer id - 1)

    Uint64 frequency = 1;
    Uint64 nextFrame = 0;

    DrawList last;
    bool hasLast = false;
    bool redraw = false;    // the window lost what it showed (uncovered, resized, its textures reset)
    bool trimmed = true;    // the drawer's caches were trimmed since the last frame presented
    Uint32 wakeEvent = 0;   // the event type that ends a wait for events (0: none could be registered)

    ~State() {
        drawer.reset();
        audio.reset();
        if (textInput) SDL_StopTextInput();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL couldn't start its video: ") + SDL_GetError();
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->options = options;
    if (!HasGraphicsDevice()) {
        // Defaults only: SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(1, options.width), std::max(1, options.height), flags);
    if (!s->window) {
        error = std::string("couldn't open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Any shape the desktop allows; only not so small that nothing on the screen can be made out.
    SDL_SetWindowMinimumSize(s->window, 180, 180);
    s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!s->renderer) s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED);
    if (!s->renderer) {
        Debug::LogWarning(std::string("No accelerated drawing (") + SDL_GetError() + "); drawing in software");
        s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s->renderer) {
        error = std::string("couldn't draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(s->renderer, &info) == 0) {
        s->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (info.name) s->rendererName = info.name;
        Debug::Log(std::string("Window drawing with ") + (info.name ? info.name : "?") +
                   (s->vsync ? ", synchronised with the display" : ""));
    }
    // Typing reaches the game only while a text field has focus.
    SDL_StopTextInput();
    s->frequency = std::max<Uint64>(1, SDL_GetPerformanceFrequency());
    if (Uint32 type = SDL_RegisterEvents(1); type != Uint32(-1)) s->wakeEvent = type;
    s->drawer = std::make_unique<DrawListRenderer>(s->renderer);
    s->audio = std::make_unique<SdlAudio>();
    std::unique_ptr<SdlBackend> b(new SdlBackend(std::move(s)));
    b->UpdateViewport();
    return b;
}

SdlBackend::SdlBackend(std::unique_ptr<State> s) : s_(std::move(s)) {}
SdlBackend::~SdlBackend() = default;

void SdlBackend::UpdateViewport() {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(s_->window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(s_->renderer, &outputW, &outputH) != 0) outputW = outputH = 0;
    s_->viewport = ComputeWindowViewport(windowW, windowH, outputW, outputH);
}

void SdlBackend::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(s_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateViewport();
}

void SdlBackend::SetWindowSize(int width, int height) {
    SDL_SetWindowSize(s_->window, std::max(1, width), std::max(1, height));
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    auto key = [&](KeyCode k) {
        InputEvent ie = InputEvent::Of(InputEvent::Type::KeyDown);
        ie.key = static_cast<int>(k);
        out.push_back(ie);
    };
    // Two rounds: each round of SDL's polling ends at a mark it leaves at the end of its queue, and a wait
    // for events leaves one there too, before the event that ended the wait (a resize, a click). The first
    // round ends at that old mark; the second has what came after it.
    for (int round = 0; round < 2; ++round) {
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING: out.push_back(InputEvent::Of(InputEvent::Type::Quit)); break;
                case SDL_APP_WILLENTERBACKGROUND: out.push_back(InputEvent::Of(InputEvent::Type::Pause)); break;
                case SDL_APP_DIDENTERFOREGROUND: out.push_back(InputEvent::Of(InputEvent::Type::Resume)); break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_EXPOSED: s_->redraw = true; break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED: {
                            s_->redraw = true;
                            UpdateViewport();
                            auto size = s_->viewport.Size();
                            out.push_back(InputEvent::Of(InputEvent::Type::Resize, 0, Vector2(float(size.x), float(size.y))));
                            break;
                        }
                        case SDL_WINDOWEVENT_MINIMIZED:
                            s_->minimised = true;
                            out.push_back(InputEvent::Of(InputEvent::Type::Pause));
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            if (s_->minimised) out.push_back(InputEvent::Of(InputEvent::Type::Resume));
                            s_->minimised = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(InputEvent::Of(InputEvent::Type::Pause)); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(InputEvent::Of(InputEvent::Type::Resume)); break;
                        default: break;
                    }
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    s_->drawer->ClearCaches();
                    s_->redraw = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches arrive as finger events; SDL's mouse copies of them are dropped.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    out.push_back(InputEvent::Of(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                                               : InputEvent::Type::PointerUp,
                                                 0, s_->viewport.FromWindow(float(e.button.x), float(e.button.y))));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    out.push_back(InputEvent::Of(InputEvent::Type::PointerMove, 0,
                                                 s_->viewport.FromWindow(float(e.motion.x), float(e.motion.y))));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    Vector2 p = s_->viewport.FromNormalised(e.tfinger.x, e.tfinger.y);
                    auto it = s_->fingers.find(e.tfinger.fingerId);
                    if (e.type == SDL_FINGERDOWN) {
                        if (it != s_->fingers.end()) break;
                        int index = 0;
                        for (bool used = true; used && index < kMaxFingers;) {
                            used = false;
                            for (auto& [id, i] : s_->fingers)
                                if (i == index) used = true;
                            if (used) ++index;
                        }
                        if (index >= kMaxFingers) break;
                        s_->fingers[e.tfinger.fingerId] = index;
                        out.push_back(InputEvent::Of(InputEvent::Type::PointerDown, 1 + index, p));
                    } else if (it != s_->fingers.end()) {
                        int id = 1 + it->second;
                        if (e.type == SDL_FINGERUP) {
                            s_->fingers.erase(it);
                            out.push_back(InputEvent::Of(InputEvent::Type::PointerUp, id, p));
                        } else {
                            out.push_back(InputEvent::Of(InputEvent::Type::PointerMove, id, p));
                        }
                    }
                    break;
                }
                case SDL_KEYDOWN: {
                    SDL_Scancode sc = e.key.keysym.scancode;
                    SDL_Keycode sym = e.key.keysym.sym;
                    bool repeat = e.key.repeat != 0;
                    if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK || sym == SDLK_AC_BACK) {
                        if (!repeat) out.push_back(InputEvent::Of(InputEvent::Type::Back));
                    } else if (sc == SDL_SCANCODE_F11) {
                        if (!repeat) SetFullscreen((SDL_GetWindowFlags(s_->window) & SDL_WINDOW_FULLSCREEN) == 0);
                    } else if (sym == SDLK_BACKSPACE) {
                        key(KeyCode::Backspace);
                    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
                        if (!repeat) key(KeyCode::Return);
                    } else if (sym == SDLK_DELETE) {
                        key(KeyCode::Delete);
                    } else if (sym == SDLK_LEFT) {
                        key(KeyCode::Left);
                    } else if (sym == SDLK_RIGHT) {
                        key(KeyCode::Right);
                    } else if (sym == SDLK_HOME) {
                        key(KeyCode::Home);
                    } else if (sym == SDLK_END) {
                        key(KeyCode::End);
                    } else if (sym == SDLK_TAB) {
                        key(KeyCode::Tab);
                    }
                    break;
                }
                case SDL_TEXTINPUT: {
                    if (!s_->textInput) break;  // typing counts only while a text field has focus
                    InputEvent ie = InputEvent::Of(InputEvent::Type::TextInput);
                    ie.text = e.text.text;
                    out.push_back(std::move(ie));
                    break;
                }
                default: break;
            }
        }
    }
}

int64_t SdlBackend::FrameTimeNanos() {
    Uint64 c = SDL_GetPerformanceCounter(), f = s_->frequency;
    return int64_t(c / f) * 1'000'000'000LL + int64_t((c % f) * 1'000'000'000ULL / f);
}

double SdlBackend::LocalUnixTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t t = ts.tv_sec;
    std::tm local{};
    localtime_r(&t, &local);
    return double(t + local.tm_gmtoff) + ts.tv_nsec / 1e9;
}

Vector2Int SdlBackend::ScreenSize() const { return s_->viewport.Size(); }

bool SdlBackend::WantsDrawList() const { return !s_->minimised; }

TextMeasurer* SdlBackend::Measurer() {
    return s_->drawer ? &s_->drawer->Measurer() : nullptr;
}

bool SdlBackend::NeedsRedraw() { return s_->redraw; }

void SdlBackend::Present(const DrawList& list) {
    s_->last = list;
    s_->hasLast = true;
    s_->redraw = false;
    s_->trimmed = false;
    SDL_Renderer* r = s_->renderer;
    SDL_SetRenderTarget(r, nullptr);
    const WindowViewport& v = s_->viewport;
    s_->drawer->Draw(list, 0, 0, v.width, v.height, true);
    SDL_RenderPresent(r);
}

bool SdlBackend::SaveScreenshot(const std::string& file, std::string& error) {
    if (!s_->hasLast) {
        error = "no frame was drawn";
        return false;
    }
    SDL_Renderer* r = s_->renderer;
    const WindowViewport& v = s_->viewport;
    SDL_SetRenderTarget(r, nullptr);
    s_->drawer->Draw(s_->last, 0, 0, v.width, v.height, true);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, v.width, v.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = std::string("couldn't make a surface: ") + SDL_GetError();
        return false;
    }
    SDL_Rect area{0, 0, v.width, v.height};
    bool ok = SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("couldn't read the window's pixels: ") + SDL_GetError();
    if (ok) {
        // The window has no alpha to speak of: the picture is opaque.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
            for (int x = 0; x < shot->w; ++x) row[x] |= 0xff000000u;
        }
        if (IMG_SavePNG(shot, file.c_str()) != 0) {
            error = "couldn't write " + file + ": " + IMG_GetError();
            ok = false;
        }
    }
    SDL_FreeSurface(shot);
    SDL_RenderPresent(r);
    return ok;
}

AudioOutput* SdlBackend::Audio() { return s_->audio.get(); }

bool SdlBackend::OpenURL(const std::string& url) {
    return StartOpening(url, [](bool opened) {
        if (!opened)
            MainThreadDispatcher::Enqueue([] { Debug::LogWarning("The system could not open a link"); });
    });
}

void SdlBackend::OpenURLWithOutcome(const std::string& url, std::function<void(bool opened)> done) {
    if (!StartOpening(url, done) && done) done(false);
}

bool SdlBackend::StartOpening(const std::string& url, std::function<void(bool opened)> done) {
    if (!IsOpenableUrl(url)) {
        std::string shown = url.size() > 120 ? url.substr(0, 120) + "..." : url;
        for (auto& ch : shown)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
        Debug::LogError("Refused to open the link '" + shown + "': only http, https and mailto links are opened");
        return false;
    }
    const SystemLinkOpener opener;
    if (!opener.Open(url, std::move(done))) {
        Debug::LogError("Couldn't open a link: " + opener.Program() + " could not be started");
        return false;
    }
    return true;
}

void SdlBackend::WaitForNextFrame(int targetFrameRate) {
    if (targetFrameRate <= 0) {
        s_->nextFrame = 0;
        return;
    }
    Uint64 f = s_->frequency;
    Uint64 period = f / Uint64(targetFrameRate);
    Uint64 now = SDL_GetPerformanceCounter();
    if (s_->nextFrame == 0 || now > s_->nextFrame + period) {
        // First frame, or more than a frame behind: start counting again from now.
        s_->nextFrame = now + period;
    } else {
        s_->nextFrame += period;
    }
    if (now < s_->nextFrame) {
        Uint64 ms = (s_->nextFrame - now) * 1000 / f;
        if (ms > 0) SDL_Delay(Uint32(std::min<Uint64>(ms, 1000)));
    }
}

void SdlBackend::WaitForEvents(int64_t maxNanos, int /*targetFrameRate*/) {
    // Whole milliseconds, rounded up, so that a deadline waited for has passed on waking.
    const int64_t ms = std::clamp<int64_t>((maxNanos + 999'999) / 1'000'000, 1, 1000);
    if (!s_->trimmed) {
        // The picture is still: the copies of pictures it does not draw from can go.
        s_->drawer->Trim();
        s_->trimmed = true;
    }
    SDL_WaitEventTimeout(nullptr, int(ms));
    s_->nextFrame = 0;  // the frame pace starts again from here
}

void SdlBackend::Wake() {
    if (!s_->wakeEvent) return;
    SDL_Event e{};
    e.type = s_->wakeEvent;
    SDL_PushEvent(&e);
}

std::string SdlBackend::GraphicsDeviceName() const {
    return "SDL2 renderer: " + s_->rendererName;
}

void SdlBackend::SetTextInput(bool on) {
    if (on == s_->textInput) return;
    s_->textInput = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& options, std::string& error) {
    return SdlBackend::Create(options, error);
}

}  // namespace engine
