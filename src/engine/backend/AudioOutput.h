#pragma once
// What a backend implements to play sound.
#include <memory>
#include <string>

#include "engine/backend/SoundStream.h"

namespace engine {

struct SoundPlay {
    std::string clip;  // the clip's resource path, e.g. "Sounds/right"
    std::string file;  // the file it was found at (empty when none)
    float volume = 1;
    bool loop = false;
    bool muted = false;
    int sourceId = 0;     // instance id of the playing source
    bool stream = false;  // sound made while it plays (PlayStream), not a clip file
};

// The sample format in which an output takes streamed sound; a rate of 0 when it takes none.
struct StreamFormat {
    int sampleRate = 0;
    int channels = 0;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts a voice; returns its id (> 0), or 0 when it could not play.
    virtual int Play(const SoundPlay& play) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetMuted(int voice, bool muted) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) = 0;

    // Streamed sound: the format to deliver it in, and a voice that pulls from the stream until stopped
    // (play names the sound for the record; its file, loop and stream fields are not used). Returns the
    // voice's id (> 0), or 0 when the output takes no streams. Stop, SetMuted, SetVolume and IsPlaying
    // work on it as on any voice; it keeps playing (silence) after the stream is finished.
    virtual StreamFormat SoundStreamFormat() const { return {}; }
    virtual int PlayStream(const SoundPlay& /*play*/, std::shared_ptr<SoundStream> /*stream*/) { return 0; }
};

}  // namespace engine
