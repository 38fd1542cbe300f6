#pragma once
// One video file being decoded ahead of its playback on a worker thread of the decoder's own: the pictures
// queue up as frames for the VideoPlayer to take when they are due, the sound goes into a stream that the
// audio output pulls from. Made by the installed VideoDecoderFactory; the desktop's decodes with FFmpeg's
// libraries, a browser would bring its own.
//
// The decoder works no more than a short way ahead of the playback time it is told, so it holds only a
// few frames at a time. Every function is called from the main thread and returns at once, except the
// WaitFor functions.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/AudioOutput.h"
#include "engine/backend/SoundStream.h"
#include "engine/backend/VideoFrame.h"

namespace engine {

struct VideoInfo {
    int width = 0, height = 0;  // of the pictures, in pixels
    double duration = 0;        // seconds, as the file states it (0 when it does not)
    double frameRate = 0;       // pictures a second (0 when unknown)
    bool hasSound = false;      // the file has a sound track and it is being decoded
};

struct VideoDecodeOptions {
    // The sound track is decoded in this format; not at all when its rate is 0.
    StreamFormat sound;
    // On: a picture already late for the playback time is skipped (not converted, not queued), so a slow
    // decoder drops frames and catches up. Off: every picture is queued, for playback that waits for them.
    bool dropLateFrames = true;
    // Written into every frame (VideoFrame::stream).
    uint64_t stream = 0;
};

class VideoDecoder {
public:
    enum class Status {
        Preparing,  // opening the file
        Decoding,   // Info() is known; frames are coming
        Finished,   // every picture has been decoded (frames may still be queued)
        Failed,     // nothing can be shown; Problem() says why
    };

    // A frame taken for a playback time, and how many queued frames before it were passed over.
    struct Pick {
        std::shared_ptr<const VideoFrame> frame;  // null when no frame is due that was not taken already
        int passedOver = 0;
    };

    struct Stats {
        int64_t decoded = 0;  // pictures decoded
        int64_t skipped = 0;  // pictures decoded too late to be shown, and not converted
    };

    // Stops the worker and waits for it.
    virtual ~VideoDecoder() = default;

    virtual Status GetStatus() const = 0;
    // Once the status is past Preparing.
    virtual VideoInfo Info() const = 0;
    // Why it failed; or, when the file turned out damaged part way through (the status is then Finished
    // early), what was found. Empty otherwise.
    virtual std::string Problem() const = 0;

    // Where playback is, in seconds from the start of the video: the decoder works up to a short way ahead.
    virtual void SetPlaybackTime(double seconds) = 0;
    // The latest queued frame whose time is at or before seconds, taking it and every frame before it.
    virtual Pick TakeFrame(double seconds) = 0;
    // Waits at most limit until the frame to show at seconds is known: a frame after it is queued, or
    // decoding has ended (also waits out the preparation). Returns whether it is known.
    virtual bool WaitForFrame(double seconds, std::chrono::milliseconds limit) = 0;
    // The end of the last picture decoded: its time plus its duration. When Finished, the video's end.
    virtual double DecodedEnd() const = 0;

    // The sound track in the format asked for; null when there is none (or none was asked for).
    virtual std::shared_ptr<SoundStream> Sound() = 0;

    virtual Stats GetStats() const = 0;
};

}  // namespace engine
