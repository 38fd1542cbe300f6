#pragma once
// A bounded queue of sound samples between a decoder (which pushes) and an audio output (which reads on
// its own thread): the SoundStream of a playing video. When nobody reads (no sound device, a headless run)
// or the reader falls behind, the oldest samples make room for the new ones, so the decoder never waits
// for the sound. Paused, it hands out nothing and keeps what it holds.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/backend/SoundStream.h"

namespace engine {

class SoundQueue : public SoundStream {
public:
    // Holds up to capacityFrames sample frames of channels samples each.
    SoundQueue(int channels, size_t capacityFrames);

    int Channels() const { return channels_; }
    // Appends frames sample frames (interleaved), dropping the oldest held ones when it is full.
    void Push(const int16_t* samples, size_t frames);
    // Nothing more will be pushed.
    void End();
    void SetPaused(bool paused);

    size_t Read(int16_t* out, size_t frames) override;
    bool Finished() const override;

    size_t Buffered() const;
    // Sample frames dropped to make room, since the start.
    size_t Dropped() const;

private:
    const int channels_;
    const size_t capacity_;  // in frames
    mutable std::mutex mutex_;
    std::vector<int16_t> ring_;
    size_t head_ = 0;  // first held frame
    size_t size_ = 0;  // frames held
    size_t dropped_ = 0;
    bool ended_ = false;
    bool paused_ = false;
};

}  // namespace engine
