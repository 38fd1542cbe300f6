#pragma once
// Plays a video clip: its pictures in time with the frame clock (a VideoImage shows them), its sound
// through the backend's audio output.
//
// Decoding runs on the decoder's own thread (the installed VideoDecoderFactory), a short way ahead of
// playback; each frame the player takes the picture that is due. On a real clock the frame loop never
// waits for the decoder: a picture that comes too late is dropped. On a backend whose video waits for its
// frames (the headless one, on its virtual clock) every picture is shown exactly when it is due.
//
// Playback time starts when the file has been opened (the frame of Play() where the backend waits for
// frames). loopPointReached is raised once when the clock passes the end of the last picture (and playback
// starts again when isLooping). A clip that cannot be played - no such file, a file that is damaged or
// in no format the decoder knows, no decoder installed - is logged and raises errorReceived; nothing
// else comes of it. A file that turns out damaged part way through plays up to the damage, is logged,
// and ends there.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/backend/VideoFrame.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Component {
public:
    VideoPlayer() = default;
    ~VideoPlayer() override;
    // A copy has the original's settings and listeners, and plays nothing.
    std::unique_ptr<Component> Clone() const override;

    std::string clip;  // video resource path ("Video/intro"); the file's extension is the decoder's choice
    bool isLooping = false;
    bool playOnAwake = false;
    bool audioMute = false;
    float audioVolume = 1;

    Signal<VideoPlayer*> started;                            // the first picture is due
    Signal<VideoPlayer*> loopPointReached;                   // the end was reached
    Signal<VideoPlayer*, const std::string&> errorReceived;  // the clip cannot be played, and why

    // Starts the clip from its beginning, or goes on after Pause.
    void Play();
    void Pause();
    // Stops, lets go of the decoder and of the picture shown.
    void Stop();

    // From Play until the end, Stop or an error (preparing and paused included).
    bool IsPlaying() const { return state_ != State::Idle; }
    bool IsPaused() const { return paused_; }
    // The file is open: its length and size are known.
    bool IsPrepared() const { return state_ == State::Playing; }
    // Seconds played.
    double Time() const { return playedNanos_ / 1e9; }
    // The clip's length in seconds, once prepared (and after the end); 0 before.
    double Length() const { return length_; }
    int Width() const { return info_.width; }
    int Height() const { return info_.height; }

    // The picture to show now; null before the first. The last picture stays after the end.
    std::shared_ptr<const VideoFrame> Frame() const { return frame_; }
    // Pictures shown, and pictures that were never shown because they came too late.
    int64_t FramesShown() const { return framesShown_; }
    int64_t FramesDropped() const;

    // How long a backend that waits for frames waits for one before it goes on without it.
    static constexpr int kFrameWaitMillis = 3000;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Preparing, Playing };
    void Open();
    // Checks on the file being opened; true once playing.
    bool CheckPrepared();
    void Advance();
    void ReachEnd();
    void Fail(const std::string& why);
    void StartSound();
    void StopSound();
    void ApplySound();

    State state_ = State::Idle;
    bool paused_ = false;
    bool waitsForFrames_ = false;
    std::unique_ptr<VideoDecoder> decoder_;
    VideoInfo info_;
    double length_ = 0;
    int64_t preparingSince_ = 0;
    int64_t playedNanos_ = 0;
    int64_t lastNanos_ = 0;
    std::shared_ptr<const VideoFrame> frame_;
    int64_t framesShown_ = 0;
    int64_t passedOver_ = 0;
    int64_t skippedBefore_ = 0;  // by decoders of earlier loops
    bool problemLogged_ = false;
    bool behindLogged_ = false;
    int voice_ = 0;
    bool appliedMute_ = false;
    float appliedVolume_ = 1;
};

}  // namespace engine
