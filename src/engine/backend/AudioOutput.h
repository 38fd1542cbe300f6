#pragma once
// What a backend implements to play sound.
#include <string>

namespace engine {

struct SoundPlay {
    std::string clip;  // the clip's resource path, e.g. "Sounds/right"
    std::string file;  // the file it was found at (empty when none)
    float volume = 1;
    bool loop = false;
    bool muted = false;
    int sourceId = 0;  // instance id of the playing source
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
};

}  // namespace engine
