#include "platform/web/WebVideoDecoder.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

// clang-format off
EM_JS(int, lex_video_open, (double stream, const char* url), {
    return LexmoraWeb.videoOpen(stream, UTF8ToString(url));
});
EM_JS(void, lex_video_close, (double stream), { LexmoraWeb.videoClose(stream); });
// Fills out[0..4]: status, width, height, duration, position; out[5]: whether it plays muted.
EM_JS(void, lex_video_state, (double stream, double* out), {
    const s = LexmoraWeb.videoState(stream);
    for (let i = 0; i < 6; i++) HEAPF64[(out >> 3) + i] = Number(s[i]);
});
EM_JS(char*, lex_video_problem, (double stream), {
    const s = LexmoraWeb.videoProblem(stream);
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// clang-format on

namespace engine::web {
namespace {

// The page's states of an element, in LexmoraWeb.videoState's numbering.
enum PageState { kLoading = 0, kPlaying = 1, kEnded = 2, kFailed = 3 };

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

WebVideoDecoder::WebVideoDecoder(std::string url, uint64_t stream) : url_(std::move(url)), stream_(stream) {
    if (!lex_video_open(static_cast<double>(stream_), url_.c_str())) {
        status_ = Status::Failed;
        problem_ = "the browser has no video element";
    }
}

WebVideoDecoder::~WebVideoDecoder() {
    lex_video_close(static_cast<double>(stream_));
}

void WebVideoDecoder::Poll() const {
    if (status_ == Status::Finished || status_ == Status::Failed) return;
    double s[6] = {};
    lex_video_state(static_cast<double>(stream_), s);
    const int state = static_cast<int>(s[0]);
    time_ = std::isfinite(s[4]) ? std::max(0.0, s[4]) : 0;
    if (state == kFailed) {
        char* why = lex_video_problem(static_cast<double>(stream_));
        problem_ = why;
        std::free(why);
        // Pictures shown already: it ends where it stopped; none: it cannot be played.
        status_ = status_ == Status::Decoding ? Status::Finished : Status::Failed;
        return;
    }
    if (state == kLoading) return;
    if (status_ == Status::Preparing) {
        info_.width = static_cast<int>(s[1]);
        info_.height = static_cast<int>(s[2]);
        info_.duration = std::isfinite(s[3]) && s[3] > 0 ? s[3] : 0;
        info_.hasSound = false;
        muted_ = s[5] != 0;
        status_ = Status::Decoding;
        Debug::Log("Video: " + url_ + " plays in the browser (" + std::to_string(info_.width) + " x " +
                   std::to_string(info_.height) + ", " + Seconds(info_.duration) +
                   (muted_ ? ", muted: the browser lets it sound only after a touch)" : ")"));
    }
    if (state == kEnded) {
        status_ = Status::Finished;
        if (info_.duration > 0) time_ = std::max(time_, info_.duration);
        Debug::Log("Video: " + url_ + " has ended at " + Seconds(time_));
    }
}

VideoDecoder::Status WebVideoDecoder::GetStatus() const {
    Poll();
    return status_;
}

VideoInfo WebVideoDecoder::Info() const {
    Poll();
    return info_;
}

std::string WebVideoDecoder::Problem() const {
    Poll();
    return status_ == Status::Failed || status_ == Status::Finished ? problem_ : std::string();
}

double WebVideoDecoder::DecodedEnd() const {
    Poll();
    return time_;
}

VideoDecoder::Pick WebVideoDecoder::TakeFrame(double) {
    Poll();
    Pick pick;
    if (status_ != Status::Decoding && status_ != Status::Finished) return pick;
    if (time_ == takenTime_ || info_.width <= 0 || info_.height <= 0) return pick;
    takenTime_ = time_;
    auto frame = std::make_shared<VideoFrame>();
    frame->width = info_.width;
    frame->height = info_.height;
    frame->stream = stream_;
    frame->serial = ++serial_;
    frame->time = time_;
    pick.frame = std::move(frame);
    ++frames_;
    return pick;
}

}  // namespace engine::web
