#pragma once
// Sound made while it plays (a video's sound track), which an audio output pulls from on its own thread.
// Samples are interleaved signed 16-bit, in the rate and channel count the output asked for
// (AudioOutput::SoundStreamFormat).
#include <cstddef>
#include <cstdint>

namespace engine {

class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Copies up to frames sample frames into out; returns how many it copied (the output plays silence for
    // the rest, so a stream that falls behind is heard as a gap, never as a stall). Any thread.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // True once everything was read and nothing more will come.
    virtual bool Finished() const = 0;
};

}  // namespace engine
