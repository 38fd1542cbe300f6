#include "backends/web/WebBackend.h"

#include <emscripten.h>

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/PictureHeader.h"
#include "engine/Resources.h"

// The page's side of the backend is LexmoraWeb, defined by shell/lexmora-web.js.
// clang-format off
EM_JS(void, lex_bind, (), {
    LexmoraWeb.bind({ u8: () => HEAPU8, i32: () => HEAP32, f32: () => HEAPF32 });
});
EM_JS(int, lex_canvas_width, (), { return LexmoraWeb.canvasWidth(); });
EM_JS(int, lex_canvas_height, (), { return LexmoraWeb.canvasHeight(); });
EM_JS(void, lex_safe_area, (float* out), { LexmoraWeb.safeArea(out >> 2); });
EM_JS(int, lex_has_events, (), { return LexmoraWeb.events.length > 0 ? 1 : 0; });
EM_JS(int, lex_take_stale, (), { return LexmoraWeb.takeStale(); });
EM_JS(int, lex_next_event, (int* ints, float* xy, char* text, int textSize), {
    return LexmoraWeb.nextEvent(ints >> 2, xy >> 2, text, textSize);
});
EM_JS(void, lex_begin, (int w, int h, float r, float g, float b), { LexmoraWeb.begin(w, h, r, g, b); });
EM_JS(void, lex_rect, (const float* f), { LexmoraWeb.rect(f >> 2); });
EM_JS(void, lex_image, (int id, const float* f, int preserveAspect), { LexmoraWeb.image(id, f >> 2, preserveAspect); });
EM_JS(void, lex_video_draw, (double stream, const float* f, int preserveAspect), {
    LexmoraWeb.videoDraw(stream, f >> 2, preserveAspect);
});
EM_JS(int, lex_image_ready, (int id), { return LexmoraWeb.imageReady(id); });
EM_JS(int, lex_hold_frame, (), { return LexmoraWeb.holdFrame(); });
EM_JS(int, lex_register_image, (int id, const char* file), { return LexmoraWeb.registerImage(id, UTF8ToString(file)); });
EM_JS(int, lex_register_image_bytes, (int id, const char* name, const char* bytes, int size), {
    return LexmoraWeb.registerImage(id, UTF8ToString(name), HEAPU8.subarray(bytes, bytes + size));
});
EM_JS(void, lex_forget_image, (int id), { LexmoraWeb.forgetImage(id); });
EM_JS(void, lex_text_begin, (const float* f, int alignment, int wrap, int emoji), {
    LexmoraWeb.textBegin(f >> 2, alignment, wrap, emoji);
});
EM_JS(void, lex_text_run, (const char* text, float size, int bold, int strike, const float* c), {
    LexmoraWeb.textRun(UTF8ToString(text), size, bold, strike, c >> 2);
});
EM_JS(void, lex_text_end, (), { LexmoraWeb.textEnd(); });
EM_JS(void, lex_line, (const float* points, int count, float width, const float* colours), {
    LexmoraWeb.line(points >> 2, count, width, colours >> 2);
});
EM_JS(void, lex_end, (), { LexmoraWeb.end(); });
EM_JS(void, lex_clip, (int on, float x, float y, float w, float h), { LexmoraWeb.clip(on, x, y, w, h); });
EM_JS(void, lex_open_url, (const char* url), { LexmoraWeb.openUrl(UTF8ToString(url)); });
EM_JS(void, lex_text_input, (int on), { LexmoraWeb.textInput(on); });
EM_JS(void, lex_leave, (), { LexmoraWeb.leave(); });
EM_JS(int, lex_audio_play, (int voice, const char* file, float volume, int loop, int muted), {
    return LexmoraWeb.audioPlay(voice, UTF8ToString(file), volume, loop, muted);
});
EM_JS(int, lex_audio_play_bytes, (int voice, const char* key, const char* bytes, int size, float volume, int loop, int muted), {
    return LexmoraWeb.audioPlay(voice, UTF8ToString(key), volume, loop, muted, HEAPU8.subarray(bytes, bytes + size));
});
EM_JS(void, lex_audio_stop, (int voice), { LexmoraWeb.audioStop(voice); });
EM_JS(void, lex_audio_muted, (int voice, int muted), { LexmoraWeb.audioMuted(voice, muted); });
EM_JS(void, lex_audio_volume, (int voice, float volume), { LexmoraWeb.audioVolume(voice, volume); });
EM_JS(int, lex_audio_playing, (int voice), { return LexmoraWeb.audioPlaying(voice); });
EM_JS(double, lex_local_unix_time, (), { const d = new Date(); return d.getTime() / 1000 - d.getTimezoneOffset() * 60; });
// clang-format on

namespace engine {
namespace {

// The event kinds of LexmoraWeb.nextEvent, in the order of InputEvent::Type.
constexpr int kEventTypes = static_cast<int>(InputEvent::Type::Resize) + 1;

bool IsOpenable(const std::string& url) {
    auto starts = [&](const char* s) { return url.rfind(s, 0) == 0; };
    return starts("http://") || starts("https://") || starts("mailto:");
}

// A rectangle with its rotation and colour, as the page reads it.
void Pack(const DrawCommand& c, float out[10]) {
    out[0] = c.rect.x;
    out[1] = c.rect.y;
    out[2] = c.rect.width;
    out[3] = c.rect.height;
    out[4] = c.rotation;
    out[5] = c.color.r;
    out[6] = c.color.g;
    out[7] = c.color.b;
    out[8] = c.color.a;
    out[9] = c.cornerRadius;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sound: the page decodes each file once and plays it with Web Audio (once the first touch or key has
// let the page's sound start, as browsers require). A sound of a loaded bundle (a word pack's spoken
// word) is handed over as its bytes, under a key naming the bundle's load: a bundle loaded again may
// bring other bytes under the same path.

int WebAudio::Play(const SoundPlay& play) {
    if (play.file.empty() && Resources::IsBundlePath(play.clip)) {
        auto bytes = Resources::LoadBundled(play.clip);
        if (!bytes) {
            Debug::LogError("No sound " + play.clip + " (no loaded bundle has it)");
            return 0;
        }
        const std::string key = play.clip + "#" + std::to_string(Resources::BundleGeneration());
        const int voice = next_++;
        return lex_audio_play_bytes(voice, key.c_str(), bytes->data(), static_cast<int>(bytes->size()),
                                    play.volume, play.loop, play.muted)
                   ? voice
                   : 0;
    }
    if (play.file.empty()) return 0;
    int voice = next_++;
    return lex_audio_play(voice, play.file.c_str(), play.volume, play.loop, play.muted) ? voice : 0;
}
void WebAudio::Stop(int voice) {
    lex_audio_stop(voice);
}
void WebAudio::SetMuted(int voice, bool muted) {
    lex_audio_muted(voice, muted);
}
void WebAudio::SetVolume(int voice, float volume) {
    lex_audio_volume(voice, volume);
}
bool WebAudio::IsPlaying(int voice) {
    return lex_audio_playing(voice) != 0;
}

// ---------------------------------------------------------------------------------------------

WebBackend::WebBackend() {
    lex_bind();
}
WebBackend::~WebBackend() = default;

void WebBackend::PollEvents(std::vector<InputEvent>& out) {
    int ints[3];
    float xy[2];
    char text[64];
    while (lex_next_event(ints, xy, text, sizeof text)) {
        if (ints[0] < 0 || ints[0] >= kEventTypes) continue;
        InputEvent e = InputEvent::Of(static_cast<InputEvent::Type>(ints[0]), ints[1], Vector2(xy[0], xy[1]));
        e.key = ints[2];
        if (e.type == InputEvent::Type::TextInput) e.text = text;
        out.push_back(std::move(e));
    }
}

int64_t WebBackend::FrameTimeNanos() {
    return static_cast<int64_t>(emscripten_get_now() * 1e6);
}

double WebBackend::LocalUnixTime() {
    return lex_local_unix_time();
}

bool WebBackend::NeedsRedraw() {
    // Both are asked each time: the page's flag is cleared by the asking.
    const bool stale = lex_take_stale() != 0;
    return incomplete_ || stale;
}

void WebBackend::WaitForEvents(int64_t maxNanos, int /*targetFrameRate*/) {
    idleUntilMillis_ = emscripten_get_now() + maxNanos / 1e6;
    woken_ = false;
}

void WebBackend::WaitForNextFrame(int /*targetFrameRate*/) {
    idleUntilMillis_ = 0;
}

bool WebBackend::FrameDue() {
    if (idleUntilMillis_ == 0 || woken_ || lex_has_events() || emscripten_get_now() >= idleUntilMillis_) return true;
    return false;
}

Vector2Int WebBackend::ScreenSize() const {
    return {lex_canvas_width(), lex_canvas_height()};
}

Rect WebBackend::SafeArea() const {
    float a[4];  // left, bottom, right, top insets in canvas pixels
    lex_safe_area(a);
    Vector2Int s = ScreenSize();
    return {a[0], a[1], std::max(0.f, s.x - a[0] - a[2]), std::max(0.f, s.y - a[1] - a[3])};
}

bool WebBackend::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        Debug::LogWarning("The browser opens only http, https and mailto links, not this one");
        return false;
    }
    lex_open_url(url.c_str());
    return true;
}

void WebBackend::SetTextInput(bool on) {
    lex_text_input(on);
}

void WebBackend::LeaveToHost() {
    Debug::Log("Leaving the page for the one before it");
    lex_leave();
}

// A picture of a loaded bundle (a word pack's) is handed to the page as its bytes; those of a bundle
// loaded or unloaded since are forgotten first (see ForgetBundledPictures).
int WebBackend::ImageId(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    int id = 0;
    if (Resources::IsBundlePath(path)) {
        if (auto bytes = Resources::LoadBundled(path); !bytes)
            Debug::LogError("No picture " + path + " (no loaded bundle has it)");
        else if (lex_register_image_bytes(nextImage_, path.c_str(), bytes->data(), static_cast<int>(bytes->size())))
            id = nextImage_++;
        else
            Debug::LogError("Couldn't read the picture " + path);
    } else if (auto file = Resources::FindImage(path); !file) {
        Debug::LogError("No picture " + path + " (looked for .png and .jpg in the content folders)");
    } else if (std::string why = Resources::IsRuntimeImage(path) ? PictureHeader::CheckFile(*file) : "";
               !why.empty()) {
        Debug::LogError("The picture " + file->string() + " is not drawn: " + why);
    } else if (lex_register_image(nextImage_, file->string().c_str())) {
        id = nextImage_++;
    } else {
        Debug::LogError("Couldn't read the picture " + file->string());
    }
    images_[path] = id;
    return id;
}

void WebBackend::ForgetBundledPictures() {
    const uint64_t generation = Resources::BundleGeneration();
    if (generation == bundleGeneration_) return;
    bundleGeneration_ = generation;
    for (auto it = images_.begin(); it != images_.end();) {
        if (!Resources::IsBundlePath(it->first)) {
            ++it;
            continue;
        }
        if (it->second) lex_forget_image(it->second);
        it = images_.erase(it);
    }
}

void WebBackend::DrawText(const DrawCommand& cmd) {
    float f[10];
    Pack(cmd, f);
    lex_text_begin(f, static_cast<int>(cmd.alignment), cmd.wrap, cmd.font == FontFace::Emoji);
    for (const TextRun& run : cmd.runs) {
        float c[4] = {run.color.r, run.color.g, run.color.b, run.color.a};
        lex_text_run(run.text.c_str(), run.size, run.bold, run.strikethrough, c);
    }
    lex_text_end();
}

void WebBackend::Present(const DrawList& list) {
    const double start = emscripten_get_now();
    ForgetBundledPictures();
    // A picture the browser is still decoding (asked for by this frame, or a moment ago): the canvas keeps
    // the frame before, for a few frames at most, rather than showing a button without its picture.
    bool pending = false;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind != DrawCommand::Kind::Image || cmd.frame || cmd.image.empty()) continue;
        if (int id = ImageId(cmd.image); id && !lex_image_ready(id)) pending = true;
    }
    // Drawn again, though nothing else changes, until every picture it shows has arrived.
    incomplete_ = pending;
    if (pending && lex_hold_frame()) {
        presentMillis_ = emscripten_get_now() - start;
        return;
    }
    lex_begin(list.screen.x, list.screen.y, list.clearColor.r, list.clearColor.g, list.clearColor.b);
    std::vector<float> buffer;
    // A command under a mask is drawn only inside it.
    bool masked = false;
    Rect mask;
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.clipped != masked || (cmd.clipped && !(cmd.clip == mask))) {
            masked = cmd.clipped;
            mask = cmd.clip;
            lex_clip(masked, mask.x, mask.y, mask.width, mask.height);
        }
        if (masked && (mask.width <= 0 || mask.height <= 0)) continue;
        switch (cmd.kind) {
            case DrawCommand::Kind::Image: {
                float f[10];
                Pack(cmd, f);
                if (cmd.frame) {
                    // A video's picture stays in the page's element of its stream (WebVideoDecoder).
                    lex_video_draw(static_cast<double>(cmd.frame->stream), f, cmd.preserveAspect);
                } else if (cmd.image.empty()) {
                    lex_rect(f);
                } else if (int id = ImageId(cmd.image)) {
                    lex_image(id, f, cmd.preserveAspect);
                }
                break;
            }
            case DrawCommand::Kind::Text:
                if (!cmd.runs.empty()) DrawText(cmd);
                break;
            case DrawCommand::Kind::Line: {
                if (cmd.points.size() < 2) break;
                buffer.clear();
                for (const Vector2& p : cmd.points) {
                    buffer.push_back(p.x);
                    buffer.push_back(p.y);
                }
                float c[8] = {cmd.startColor.r, cmd.startColor.g, cmd.startColor.b, cmd.startColor.a,
                              cmd.endColor.r,   cmd.endColor.g,   cmd.endColor.b,   cmd.endColor.a};
                lex_line(buffer.data(), static_cast<int>(cmd.points.size()), cmd.width, c);
                break;
            }
        }
    }
    lex_end();
    presentMillis_ = emscripten_get_now() - start;
}

}  // namespace engine
