#include "backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

struct SdlAudio::State {
    bool open = false;
    bool subsystem = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks;  // null: could not be read (logged once)
    struct Voice {
        int channel = -1;
        float volume = 1;
        bool muted = false;
    };
    std::unordered_map<int, Voice> voices;
    // The voice each channel last started, so a reused channel never answers for an older voice.
    std::vector<int> channelVoice;
    int nextVoice = 1;
    bool busyLogged = false;

    void Apply(const Voice& v) {
        int level = v.muted ? 0 : int(std::lround(std::clamp(v.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
        Mix_Volume(v.channel, level);
    }
    Voice* Find(int voice) {
        auto it = voices.find(voice);
        if (it == voices.end()) return nullptr;
        if (it->second.channel < 0 || channelVoice[size_t(it->second.channel)] != voice) {
            voices.erase(it);
            return nullptr;
        }
        return &it->second;
    }
};

SdlAudio::SdlAudio() : s_(std::make_unique<State>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No sound device (") + SDL_GetError() + "): the game plays silently");
        return;
    }
    s_->subsystem = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::LogWarning(std::string("No sound device (") + Mix_GetError() + "): the game plays silently");
        return;
    }
    s_->open = true;
    int channels = Mix_AllocateChannels(kChannels);
    s_->channelVoice.assign(size_t(std::max(channels, 1)), 0);
}

SdlAudio::~SdlAudio() {
    if (s_->open) {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : s_->chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (s_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Available() const { return s_->open; }

int SdlAudio::Play(const SoundPlay& play) {
    if (!s_->open) return 0;
    std::string file = play.file;
    std::shared_ptr<const std::string> bundled;
    if (file.empty() && Resources::IsBundlePath(play.clip)) {
        // A sound of a loaded bundle, decoded from its bytes; a bundle loaded again may bring other
        // bytes under the same path, so the key names the load.
        bundled = Resources::LoadBundled(play.clip);
        if (bundled) file = play.clip + "#" + std::to_string(Resources::BundleGeneration());
    } else if (file.empty()) {
        if (auto found = Resources::FindAudio(play.clip)) file = found->string();
    }
    if (file.empty()) return 0;
    auto it = s_->chunks.find(file);
    if (it == s_->chunks.end()) {
        Mix_Chunk* c = bundled ? Mix_LoadWAV_RW(SDL_RWFromConstMem(bundled->data(), int(bundled->size())), 1)
                               : Mix_LoadWAV(file.c_str());
        if (!c) Debug::LogError("Couldn't read the sound " + file + ": " + Mix_GetError());
        it = s_->chunks.emplace(file, c).first;
    }
    if (!it->second) return 0;
    int channel = Mix_PlayChannel(-1, it->second, play.loop ? -1 : 0);
    if (channel < 0 || channel >= int(s_->channelVoice.size())) {
        if (channel >= 0) Mix_HaltChannel(channel);
        if (!s_->busyLogged) {
            Debug::LogWarning("Every sound channel is busy; a sound was not played (" + play.clip + ")");
            s_->busyLogged = true;
        }
        return 0;
    }
    int id = s_->nextVoice++;
    if (s_->nextVoice <= 0) s_->nextVoice = 1;
    int old = s_->channelVoice[size_t(channel)];
    if (old) s_->voices.erase(old);
    s_->channelVoice[size_t(channel)] = id;
    State::Voice v{channel, play.volume, play.muted};
    s_->Apply(v);
    s_->voices[id] = v;
    return id;
}

void SdlAudio::Stop(int voice) {
    if (auto* v = s_->Find(voice)) {
        Mix_HaltChannel(v->channel);
        s_->channelVoice[size_t(v->channel)] = 0;
        s_->voices.erase(voice);
    }
}

void SdlAudio::SetMuted(int voice, bool muted) {
    if (auto* v = s_->Find(voice)) {
        v->muted = muted;
        s_->Apply(*v);
    }
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (auto* v = s_->Find(voice)) {
        v->volume = volume;
        s_->Apply(*v);
    }
}

bool SdlAudio::IsPlaying(int voice) {
    auto* v = s_->Find(voice);
    return v && Mix_Playing(v->channel);
}

}  // namespace engine
