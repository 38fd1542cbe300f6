#pragma once
// Plays clips through the backend's audio output. Play() plays the clip (restarting it), PlayOneShot plays
// another clip over whatever is playing; Stop() stops them all. mute and volume apply at once to what is
// playing. Disabling or destroying the source stops it.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    ENGINE_CLONEABLE(AudioSource)

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays the clip when the source starts

    void Play();
    // Loads the clip at a path (keeping the current clip when it is missing) and plays it.
    void Play(const std::string& clipPath);
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    // Whether the clip (not a one-shot) is playing.
    bool IsPlaying() const;
    // Whether anything of this source is playing, one-shots included.
    bool IsPlayingAnything() const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        int id;
        float volumeScale;
    };
    int PlayVoice(const AudioClip& c, float volumeScale, bool looping);
    void Refresh();
    int mainVoice_ = 0;
    std::vector<Voice> voices_;
    bool appliedMute_ = false;
    float appliedVolume_ = 1;
    bool playedOnAwake_ = false;

public:
    AudioSource() = default;
    // A copy plays nothing of the original's.
    AudioSource(const AudioSource& o);
};

}  // namespace engine
