#pragma once
// One clip playing in a video element of the page (shell/lexmora-web.js, LexmoraWeb.video*): the browser
// fetches, decodes and times it, and plays its sound itself. The decoder reads the element's state when
// asked: Preparing until the element plays, Decoding while it does, Finished at its end, Failed when the
// browser cannot fetch or decode it or will not let it play at all. Where the browser lets a clip play
// only without sound before the first touch, it plays muted (said in the log).
//
// Its frames carry no pixels: the picture stays in the element, and the backend draws the element of the
// frame's stream. A new frame is handed out whenever the element's picture has moved on.
#include <cstdint>
#include <string>

#include "engine/video/VideoDecoder.h"

namespace engine::web {

class WebVideoDecoder final : public VideoDecoder {
public:
    // Starts playing url (relative to the page) in an element for the stream.
    WebVideoDecoder(std::string url, uint64_t stream);
    // Stops the element and removes it.
    ~WebVideoDecoder() override;

    Status GetStatus() const override;
    VideoInfo Info() const override;
    std::string Problem() const override;
    void SetPlaybackTime(double) override {}
    Pick TakeFrame(double seconds) override;
    // The element decides when its pictures come; it is never waited for.
    bool WaitForFrame(double, std::chrono::milliseconds) override { return true; }
    double DecodedEnd() const override;
    // The element plays the sound itself.
    std::shared_ptr<SoundStream> Sound() override { return nullptr; }
    Stats GetStats() const override { return {frames_, 0}; }

private:
    // Reads the element's state (once a frame is enough; every reader calls it) and logs its changes.
    void Poll() const;

    const std::string url_;
    const uint64_t stream_;
    mutable Status status_ = Status::Preparing;
    mutable VideoInfo info_;
    mutable double time_ = 0;  // the element's position, seconds
    mutable bool muted_ = false;
    mutable std::string problem_;
    double takenTime_ = -1;
    uint64_t serial_ = 0;
    int64_t frames_ = 0;
};

}  // namespace engine::web
