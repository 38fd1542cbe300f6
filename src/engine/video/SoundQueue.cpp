/*
 * Stores interleaved samples in a ring whose positions are counted in frames and multiplied by the
 * channel count only to reach the samples. Push writes at the tail and Read takes from the head,
 * each in at most two copies, under one mutex. After End, pushes are ignored and the stream is
 * finished once the held frames have been read.
 */
#include "engine/video/SoundQueue.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Both arguments are raised to at least 1, so the modulo by capacity_ cannot divide by zero.
SoundQueue::SoundQueue(int channels, size_t capacityFrames)
    : channels_(std::max(1, channels)),
      capacity_(std::max<size_t>(1, capacityFrames)),
      ring_(capacity_ * size_t(channels_)) {}

void SoundQueue::Push(const int16_t* samples, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ended_ || frames == 0) return;
    if (frames > capacity_) {
        // Only the newest capacity_ frames can be kept.
        dropped_ += frames - capacity_;
        samples += (frames - capacity_) * size_t(channels_);
        frames = capacity_;
    }
    // With capacity 10, head_ 0, 8 held and 5 pushed, 3 are dropped: head_ becomes 3 and size_ 5.
    if (size_ + frames > capacity_) {
        size_t drop = size_ + frames - capacity_;
        head_ = (head_ + drop) % capacity_;
        size_ -= drop;
        dropped_ += drop;
    }
    size_t tail = (head_ + size_) % capacity_;
    // In that example the tail is 8, so 2 frames go at the end of the ring and 3 at its front.
    size_t first = std::min(frames, capacity_ - tail);
    const size_t ch = size_t(channels_);
    std::memcpy(&ring_[tail * ch], samples, first * ch * sizeof(int16_t));
    if (frames > first) std::memcpy(&ring_[0], samples + first * ch, (frames - first) * ch * sizeof(int16_t));
    size_ += frames;
}

void SoundQueue::End() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
}

void SoundQueue::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

size_t SoundQueue::Read(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Paused and empty both give 0, so a reader learns of the end from Finished, not from the
    // count.
    if (paused_) return 0;
    size_t n = std::min(frames, size_);
    size_t first = std::min(n, capacity_ - head_);
    const size_t ch = size_t(channels_);
    std::memcpy(out, &ring_[head_ * ch], first * ch * sizeof(int16_t));
    if (n > first) std::memcpy(out + first * ch, &ring_[0], (n - first) * ch * sizeof(int16_t));
    head_ = (head_ + n) % capacity_;
    size_ -= n;
    return n;
}

bool SoundQueue::Finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_ && size_ == 0;
}

size_t SoundQueue::Buffered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return size_;
}

size_t SoundQueue::Dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

}  // namespace engine
