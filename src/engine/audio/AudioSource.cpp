/*
 * Turns a source's settings into voices on the backend's audio output and keeps track of their
 * ids. Play owns a single main voice, while one-shots are added beside it; both start through
 * PlayVoice and are listed in voices_. Refresh, run on each Update, drops ended voices and passes
 * on mute and volume when they differ from the values last applied.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {
// Looked up on every use; null when no engine is current or its backend has no sound.
AudioOutput* output() {
    Engine* e = Engine::Current();
    return e ? e->GetBackend().Audio() : nullptr;
}
}  // namespace

// Voice ids and the played-on-awake flag are left at their defaults, so stopping the copy cannot
// stop the original's voices.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake) {}

int AudioSource::PlayVoice(const AudioClip& c, float volumeScale, bool looping) {
    AudioOutput* out = output();
    if (!out) return 0;
    SoundPlay play;
    play.clip = c.path;
    play.file = c.file.string();
    // Only the source's volume is limited to 1: volume 0.5 with scale 3 is sent as 1.5.
    play.volume = std::clamp(volume, 0.f, 1.f) * std::max(0.f, volumeScale);
    play.loop = looping;
    play.muted = mute;
    play.sourceId = GetInstanceID();
    int id = out->Play(play);
    if (id > 0) voices_.push_back({id, volumeScale});
    appliedMute_ = mute;
    appliedVolume_ = volume;
    return id;
}

void AudioSource::Play() {
    if (!clip) return;
    // Replaces only the main voice; one-shots play on.
    if (AudioOutput* out = output(); out && mainVoice_) {
        out->Stop(mainVoice_);
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == mainVoice_; }),
                      voices_.end());
    }
    mainVoice_ = PlayVoice(*clip, 1, loop);
}

void AudioSource::Play(const std::string& clipPath) {
    if (auto c = AudioClip::Load(clipPath)) clip = std::move(c);
    else return;
    Play();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    PlayVoice(*oneShot, volumeScale, false);
}

void AudioSource::Stop() {
    if (AudioOutput* out = output())
        for (auto& v : voices_) out->Stop(v.id);
    voices_.clear();
    // Cleared even without an output, so no stale id is used later.
    mainVoice_ = 0;
}

bool AudioSource::IsPlaying() const {
    AudioOutput* out = output();
    return out && mainVoice_ && out->IsPlaying(mainVoice_);
}

bool AudioSource::IsPlayingAnything() const {
    AudioOutput* out = output();
    if (!out) return false;
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return out->IsPlaying(v.id); });
}

void AudioSource::Start() {
    if (playOnAwake && !playedOnAwake_) {
        // Set before playing, so another Start does not repeat the sound.
        playedOnAwake_ = true;
        Play();
    }
}

void AudioSource::Refresh() {
    AudioOutput* out = output();
    if (!out) return;
    // Keeps finished one-shots from piling up. mainVoice_ may still name an ended voice, which is
    // why IsPlaying asks the output.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !out->IsPlaying(v.id); }),
                  voices_.end());
    if (mute != appliedMute_) {
        for (auto& v : voices_) out->SetMuted(v.id, mute);
        appliedMute_ = mute;
    }
    if (volume != appliedVolume_) {
        for (auto& v : voices_) out->SetVolume(v.id, std::clamp(volume, 0.f, 1.f) * v.volumeScale);
        appliedVolume_ = volume;
    }
}

void AudioSource::Update() { Refresh(); }

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
