#pragma once
// The desktop's video decoder on FFmpeg's libraries (libavformat, libavcodec, libswscale,
// libswresample): WebM, Matroska and Ogg files from the local disk, pictures converted to 0xAARRGGBB,
// sound to 16-bit samples in the audio output's rate and channels.
//
// A worker thread of its own opens the file and decodes, at most kQueueLimit pictures and kLookaheadSeconds
// ahead of the playback time it is told; the main thread only takes frames from the queue. The frames'
// pixel buffers are reused once nobody holds them any more.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/SoundQueue.h"
#include "engine/video/VideoDecoder.h"

namespace engine::desktop {

class FfmpegVideoDecoder : public VideoDecoder {
public:
    static constexpr size_t kQueueLimit = 4;
    static constexpr double kLookaheadSeconds = 0.25;
    // Largest picture side accepted.
    static constexpr int kMaxSide = 4096;
    // Sound held for the output, in seconds.
    static constexpr double kSoundBufferSeconds = 1.0;

    FfmpegVideoDecoder(std::filesystem::path file, VideoDecodeOptions options);
    ~FfmpegVideoDecoder() override;
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    Status GetStatus() const override;
    VideoInfo Info() const override;
    std::string Problem() const override;
    void SetPlaybackTime(double seconds) override;
    Pick TakeFrame(double seconds) override;
    bool WaitForFrame(double seconds, std::chrono::milliseconds limit) override;
    double DecodedEnd() const override;
    std::shared_ptr<SoundStream> Sound() override;
    Stats GetStats() const override;

private:
    struct Av;
    void Run();
    bool OpenFile(Av& av, std::string& why);
    void Decode(Av& av);
    // Sends a packet (null: the end) to a decoder and handles every frame it gives back; false with the
    // reason in why when the decoder rejects the data.
    bool Feed(Av& av, bool picture, const void* packet, std::string& why);
    void TakePicture(Av& av);
    void TakeSound(Av& av, bool flush);
    std::shared_ptr<VideoFrame> FreeBuffer(int width, int height);
    // Worker: waits until there is room in the queue and playback is near enough; false when stopping.
    bool WaitForRoom();

    const std::filesystem::path file_;
    const VideoDecodeOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Status status_ = Status::Preparing;
    VideoInfo info_;
    std::string problem_;
    std::deque<std::shared_ptr<VideoFrame>> queue_;
    int passedOver_ = 0;  // frames let go while waiting, reported with the next pick
    double playback_ = 0;
    double lastTime_ = -1;  // of the last picture decoded
    double decodedEnd_ = 0;
    // Also read by the libraries' interrupt check, without the lock.
    std::atomic<bool> stopping_{false};
    Stats stats_;

    std::shared_ptr<SoundQueue> sound_;
    // Worker only.
    std::vector<std::shared_ptr<VideoFrame>> pool_;
    uint64_t serial_ = 0;
    bool anyPicture_ = false;

    std::thread worker_;
};

}  // namespace engine::desktop
